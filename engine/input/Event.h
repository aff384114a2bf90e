#pragma once

namespace engine {

class Node;

/// What a listener call-back gets besides its touch or key: the node the listener is bound
/// to, and a way to keep the event from the listeners after this one.
class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : m_type(type) {}

    Type getType() const { return m_type; }
    /// The node of the listener being called (null for a fixed-priority listener).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }
    /// No listener after this one sees the event.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    Node* m_currentTarget = nullptr;
    bool m_stopped = false;
};

}  // namespace engine
