/*
 * Draws its children only where a stencil node covers them, or, when inverted, only where it does
 * not. The stencil is not handled as a child: this node retains it and passes enter and exit on by
 * hand. Without a stencil the children are drawn plainly, and a solid rectangle becomes a clip
 * rectangle. Other cases go through visitMasked(), which renders children and stencil to textures,
 * combines their pixels on the CPU and draws the result.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {

ClippingNode* ClippingNode::create() {
    auto* node = new ClippingNode();
    return autoreleasedIfInitialised(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return autoreleasedIfInitialised(node, node->init(stencil));
}

ClippingNode::~ClippingNode() {
    if (m_stencil != nullptr) {
        // Others may still hold the stencil, so it must not be left in the running state.
        if (m_stencil->isRunning()) {
            m_stencil->onExit();
        }
        m_stencil->release();
    }
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) {
        return;
    }
    if (stencil != nullptr) {
        // The new stencil is retained before the old one is released, so it survives even if the
        // old one held the last other reference to it. If this node is already running, the
        // stencil has to enter now.
        stencil->retain();
        if (isRunning()) {
            stencil->onEnter();
        }
    }
    if (m_stencil != nullptr) {
        if (m_stencil->isRunning()) {
            m_stencil->onExit();
        }
        m_stencil->release();
    }
    m_stencil = stencil;
}

void ClippingNode::setAlphaThreshold(float threshold) {
    m_alphaThreshold = std::min(1.0f, std::max(0.0f, threshold));
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that is already running from entering twice.
    if (m_stencil != nullptr && !m_stencil->isRunning()) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onExit() {
    if (m_stencil != nullptr && m_stencil->isRunning()) {
        m_stencil->onExit();
    }
    Node::onExit();
}

namespace {

// A stencil that is one solid rectangle clips exactly like a scissor rectangle, which the
// renderer does for free. Pictures and shapes go the long way round.
bool isSolidRectangle(const Node* stencil, float threshold) {
    // Children could draw outside the rectangle.
    if (!stencil->getChildren().empty()) {
        return false;
    }
    const bool solidKind = dynamic_cast<const LayerColor*>(stencil) != nullptr ||
                           (dynamic_cast<const Sprite*>(stencil) != nullptr &&
                            static_cast<const Sprite*>(stencil)->getTexture() == nullptr);
    if (!solidKind) {
        return false;
    }
    const float alpha = stencil->getOpacity() / 255.0f;
    // Matches the cutoff in visitMasked(): at threshold 0.5 an opacity of 128 gives 0.502 and
    // passes, while 127 gives 0.498 and does not.
    return threshold >= 1.0f ? alpha > 0.0f : alpha > threshold;
}

}  // namespace

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    if (m_stencil == nullptr) {
        visitChildren(renderer, transform);
        return;
    }
    if (!m_inverted && isSolidRectangle(m_stencil, m_alphaThreshold)) {
        // An invisible stencil covers nothing, so no child is drawn.
        if (!m_stencil->isVisible()) {
            return;
        }
        const AffineTransform stencilToWorld = transform * m_stencil->getNodeToParentTransform();
        renderer.pushClipRect(stencilToWorld.apply(Rect(Vec2::ZERO, m_stencil->getContentSize())));
        visitChildren(renderer, transform);
        renderer.popClipRect();
        return;
    }
    visitMasked(renderer, transform);
}

void ClippingNode::visitMasked(Renderer& renderer, const AffineTransform& transform) {
    const Renderer::Target frame = renderer.getTarget();
    const int width = frame.pixelsWide;
    const int height = frame.pixelsHigh;
    std::unique_ptr<TextureHandle> content =
        TextureHandle::createRenderTarget(renderer, width, height);
    std::unique_ptr<TextureHandle> stencil =
        TextureHandle::createRenderTarget(renderer, width, height);
    if (content == nullptr || stencil == nullptr) {
        return;
    }
    // The copy keeps the frame's origin and scale, so both passes put a point on the same pixel as
    // the frame would.
    Renderer::Target target = frame;
    target.texture = content.get();
    renderer.pushTarget(target);
    renderer.clear(Color4B::TRANSPARENT_BLACK);
    visitChildren(renderer, transform);
    std::vector<unsigned char> contentPixels;
    int w = 0;
    int h = 0;
    // The pixels are read while the target is still pushed; the pop follows even on failure, to
    // keep the target stack balanced.
    const bool haveContent = renderer.readPixels(contentPixels, w, h);
    renderer.popTarget();

    target.texture = stencil.get();
    renderer.pushTarget(target);
    renderer.clear(Color4B::TRANSPARENT_BLACK);
    m_stencil->visit(renderer, transform);
    std::vector<unsigned char> stencilPixels;
    const bool haveStencil = renderer.readPixels(stencilPixels, w, h);
    renderer.popTarget();
    stencil.reset();
    content.reset();
    // Equal sizes let one index serve both buffers below.
    if (!haveContent || !haveStencil || contentPixels.size() != stencilPixels.size()) {
        return;
    }

    // Keep content where the stencil's alpha passes the threshold (1 means any coverage).
    const int cutoff =
        m_alphaThreshold >= 1.0f ? 0 : static_cast<int>(std::floor(m_alphaThreshold * 255.0f));
    // Pixels are four bytes with alpha last, so i steps over the alpha bytes and i - 3 to i - 1
    // are the colours.
    for (size_t i = 3; i < contentPixels.size(); i += 4) {
        const bool inside = stencilPixels[i] > cutoff;
        const unsigned char alpha = contentPixels[i];
        // Clears pixels outside the stencil normally, and those inside it when inverted.
        if (inside == m_inverted) {
            contentPixels[i] = 0;
        } else if (alpha > 0 && alpha < 255) {
            // Drawing onto a clear target left the colours multiplied by alpha; undo that so
            // the blend below does not darken soft edges twice.
            for (size_t c = i - 3; c < i; ++c) {
                // A stored 100 at alpha 128 becomes 100 * 255 / 128 = 199; the minimum catches
                // results above 255.
                contentPixels[c] =
                    static_cast<unsigned char>(std::min(255, contentPixels[c] * 255 / alpha));
            }
        }
    }
    std::unique_ptr<TextureHandle> masked =
        TextureHandle::uploadRgba(renderer, contentPixels.data(), w, h);
    if (masked == nullptr) {
        return;
    }
    // Dividing by the scale turns pixels back into world units: 800 pixels at scale 2 cover 400
    // units. The pixels already hold world positions, hence the identity transform.
    const Rect world(frame.originX, frame.originY, w / frame.scaleX, h / frame.scaleY);
    renderer.drawTexture(masked.get(),
                         Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), world,
                         AffineTransform::IDENTITY, Color4B::WHITE);
}

}  // namespace engine
