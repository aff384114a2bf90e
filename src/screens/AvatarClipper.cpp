/*
 * Shows a node cut to the shape of a stencil, by hanging a clipping node under a given parent and
 * placing the content inside it. The four factories differ only in where the stencil comes from
 * and whether the content is a menu item; they all go through make() to init(), which builds the
 * node tree once. Afterwards the object keeps a counted reference to the clipping node, through
 * which setPosition() moves the whole picture.
 */
#include "screens/AvatarClipper.h"

#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {

// Soft stencil edges count as outside, so an antialiased circle cuts a clean round edge.
constexpr float kAlphaThreshold = 0.05f;
// Above the parent's own pictures.
constexpr int kClipperZOrder = 1;

engine::Node* stencilOfPicture(const std::string& stencilImage) {
    engine::Sprite* stencil = engine::Sprite::create(stencilImage);
    // The null still goes back to the caller: init() refuses it, so a missing picture logs two
    // warnings.
    if (stencil == nullptr) {
        engine::logWarning("AvatarClipper::cannot load stencil '%s'", stencilImage.c_str());
    }
    return stencil;
}

}  // namespace

AvatarClipper* AvatarClipper::create(engine::Node* parent, engine::Node* content,
                                     const std::string& stencilImage) {
    return make(parent, content, stencilOfPicture(stencilImage), false);
}

AvatarClipper* AvatarClipper::create(engine::Node* parent, engine::Node* content,
                                     engine::Node* stencil) {
    return make(parent, content, stencil, false);
}

AvatarClipper* AvatarClipper::createWithMenuItem(engine::Node* parent, engine::MenuItem* menuItem,
                                                 const std::string& stencilImage) {
    return make(parent, menuItem, stencilOfPicture(stencilImage), true);
}

AvatarClipper* AvatarClipper::createWithMenuItem(engine::Node* parent, engine::MenuItem* menuItem,
                                                 engine::Node* stencil) {
    return make(parent, menuItem, stencil, true);
}

AvatarClipper* AvatarClipper::make(engine::Node* parent, engine::Node* content,
                                   engine::Node* stencil, bool isMenuItem) {
    auto* clipper = new AvatarClipper();
    return engine::autoreleasedIfInitialised(clipper,
                                             clipper->init(parent, content, stencil, isMenuItem));
}

// Gives up this object's reference only; the clipping node is not removed from its parent here.
AvatarClipper::~AvatarClipper() {
    setClipper(nullptr);
}

bool AvatarClipper::init(engine::Node* parent, engine::Node* content, engine::Node* stencil,
                         bool isMenuItem) {
    // Checked before any node is made or attached, so a refused call leaves the parent as it was.
    if (parent == nullptr || content == nullptr || stencil == nullptr) {
        engine::logWarning("AvatarClipper::needs a parent, a content and a stencil");
        return false;
    }
    m_parent = parent;
    m_content = content;

    engine::ClippingNode* clipper = engine::ClippingNode::create();
    // The clipper takes the content's size, so content must have its final size by now; a later
    // change is not followed.
    clipper->setContentSize(content->getContentSize());
    clipper->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    clipper->setPosition(m_position);
    clipper->setAlphaThreshold(kAlphaThreshold);
    parent->addChild(clipper, kClipperZOrder);

    const engine::Size size = clipper->getContentSize();
    // Stencil and content share this point, in the clipper's own coordinates: for content of 80 x
    // 60 it is (40, 30).
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    stencil->setPosition(centre);
    content->setPosition(centre);
    clipper->setStencil(stencil);
    setClipper(clipper);

    if (isMenuItem) {
        // The cast holds because isMenuItem is true only from createWithMenuItem(), whose
        // parameter is already a MenuItem.
        engine::Menu* menu = engine::Menu::createWithItem(static_cast<engine::MenuItem*>(content));
        menu->setAnchorPoint(engine::Vec2::ZERO);
        // With the menu at the clipper's origin, the centre given to the item above means the same
        // point in both.
        menu->setPosition(0.0f, 0.0f);
        clipper->addChild(menu);
    } else {
        clipper->addChild(content);
    }
    return true;
}

engine::Vec2 AvatarClipper::getPosition() const {
    return m_position;
}

engine::Node* AvatarClipper::getContent() const {
    return m_content;
}

// Changes the recorded pointer only; the node already inside the clipper stays there.
void AvatarClipper::setContent(engine::Node* content) {
    m_content = content;
}

engine::Node* AvatarClipper::getParent() const {
    return m_parent;
}

void AvatarClipper::setParent(engine::Node* parent) {
    m_parent = parent;
}

engine::ClippingNode* AvatarClipper::getClipper() const {
    return m_clipper;
}

void AvatarClipper::setClipper(engine::ClippingNode* clipper) {
    // The same node again must change nothing, as its reference is already held.
    if (clipper == m_clipper) {
        return;
    }
    if (clipper != nullptr) {
        clipper->retain();
    }
    // Null is allowed as the new value and simply drops the old reference, which is how the
    // destructor uses it.
    if (m_clipper != nullptr) {
        m_clipper->release();
    }
    m_clipper = clipper;
}

void AvatarClipper::setPosition(const engine::Vec2& position) {
    // Stored even without a clipper, because init() places the new one at m_position.
    m_position = position;
    if (m_clipper != nullptr) {
        m_clipper->setPosition(position);
    }
}
