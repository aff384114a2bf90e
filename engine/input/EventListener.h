#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of the listeners the EventDispatcher calls. A listener is registered once, either
/// bound to a node (scene-graph priority: only while the node is in the running scene,
/// front-most node first, removed when the node goes) or at a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return m_type; }
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// True when the call-backs it needs are set.
    virtual bool checkAvailable() const = 0;

    /// The node it is bound to (null for a fixed priority); set by the dispatcher.
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned int m_orderOfAdding = 0;
    bool m_enabled = true;
    bool m_registered = false;
};

}  // namespace engine
