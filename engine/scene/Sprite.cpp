/*
 * Draws a rectangle of a texture, or a plain filled rectangle when there is no texture. The
 * textured factories all end in initWithTexture(texture, rect). Setting a texture there or in
 * setTexture() finishes with setTextureRect(), which stores the rectangle and makes its size the
 * node's content size. The sprite holds one reference on its texture, given up on replacement or
 * destruction.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/Renderer.h"

namespace engine {

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return autoreleasedIfInitialised(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::create() {
    auto* node = new Sprite();
    return autoreleasedIfInitialised(node, node->init());
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return autoreleasedIfInitialised(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return autoreleasedIfInitialised(sprite, sprite->initWithTexture(texture, rect));
}

Sprite::~Sprite() {
    if (m_texture != nullptr) {
        m_texture->release();
    }
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // The call is qualified so that a subclass's init() override does not run from here.
    if (texture == nullptr || !Sprite::init()) {
        return false;
    }
    // Retained before the old one is released: when both are the same texture, releasing first
    // could destroy it.
    texture->retain();
    if (m_texture != nullptr) {
        m_texture->release();
    }
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the texture already shown keeps the current rectangle, even if that is a part of the
    // picture.
    if (texture == m_texture) {
        return;
    }
    if (texture != nullptr) {
        texture->retain();
    }
    if (m_texture != nullptr) {
        m_texture->release();
    }
    m_texture = texture;
    // With null the old rectangle and content size stay, so draw() fills that same area with the
    // tint.
    if (texture != nullptr) {
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
}

bool Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    if (tint.a == 0) {
        return;
    }
    const Rect local(Vec2::ZERO, size);
    if (m_texture == nullptr) {
        renderer.fillRect(local, transform, tint);
        return;
    }
    // Texture rectangles are in points; the texture's own pixels-per-point turns them into
    // pixels (the content scale factor for pictures, the view's scale for render targets).
    const Size textureSize = m_texture->getContentSize();
    const float pixelsPerPointX =
        textureSize.width > 0.0f ? m_texture->getPixelsWide() / textureSize.width : 1.0f;
    const float pixelsPerPointY =
        textureSize.height > 0.0f ? m_texture->getPixelsHigh() / textureSize.height : 1.0f;
    // A texture 200 pixels wide that measures 100 points has 2 pixels per point, so a rectangle at
    // x 10, 30 wide, is read from pixel 20, 60 wide. The destination is the content size, in
    // points.
    const Rect source(
        m_textureRect.origin.x * pixelsPerPointX, m_textureRect.origin.y * pixelsPerPointY,
        m_textureRect.size.width * pixelsPerPointX, m_textureRect.size.height * pixelsPerPointY);
    renderer.drawTexture(m_texture->getHandle(), source, local, transform, tint, m_flippedX,
                         m_flippedY);
}

}  // namespace engine
