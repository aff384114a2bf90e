#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

#include <string>

namespace engine {
class ClippingNode;
class MenuItem;
class Node;
}  // namespace engine

/// Cuts a node (typically an avatar) to the shape of a stencil, such as a circle: it makes a
/// clipping node the size of the content, adds it to the parent at z-order 1 and centres
/// the stencil and the content in it. Only where the stencil's alpha is above 0.05 does
/// the content show. The menu-item forms wrap the item in a menu so it stays pressable.
///
/// Handed out autoreleased; keep a reference to move the clip later (setPosition). It keeps
/// its clipping node alive; the parent is not owned. Main thread only.
class AvatarClipper : public engine::Ref {
public:
    /// Clips `content` by a sprite of picture `stencilImage`; null (logged) when a node is
    /// missing or the picture cannot load.
    static AvatarClipper* create(engine::Node* parent, engine::Node* content,
                                 const std::string& stencilImage);
    /// Clips `content` by `stencil`.
    static AvatarClipper* create(engine::Node* parent, engine::Node* content,
                                 engine::Node* stencil);
    /// Clips `menuItem`, inside a menu of its own, by a sprite of picture `stencilImage`.
    static AvatarClipper* createWithMenuItem(engine::Node* parent, engine::MenuItem* menuItem,
                                             const std::string& stencilImage);
    /// Clips `menuItem`, inside a menu of its own, by `stencil`.
    static AvatarClipper* createWithMenuItem(engine::Node* parent, engine::MenuItem* menuItem,
                                             engine::Node* stencil);

    ~AvatarClipper() override;

    /// Builds the clip; `isMenuItem` wraps the content in a menu. False for a null node.
    bool init(engine::Node* parent, engine::Node* content, engine::Node* stencil, bool isMenuItem);

    /// Where the clipping node's centre sits in the parent, design points.
    virtual engine::Vec2 getPosition() const;
    /// The clipped node.
    virtual engine::Node* getContent() const;
    virtual void setContent(engine::Node* content);
    /// The node the clipping node was added to.
    virtual engine::Node* getParent() const;
    virtual void setParent(engine::Node* parent);
    /// The clipping node (retained).
    virtual engine::ClippingNode* getClipper() const;
    virtual void setClipper(engine::ClippingNode* clipper);

    /// Stores `position` and moves the clipping node there.
    void setPosition(const engine::Vec2& position);

protected:
    AvatarClipper() = default;

private:
    static AvatarClipper* make(engine::Node* parent, engine::Node* content, engine::Node* stencil,
                               bool isMenuItem);

    engine::Vec2 m_position;
    engine::Node* m_content = nullptr;
    engine::Node* m_parent = nullptr;
    engine::ClippingNode* m_clipper = nullptr;
};
