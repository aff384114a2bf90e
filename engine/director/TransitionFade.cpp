#include "engine/director/TransitionFade.h"

#include "engine/scene/Texture2D.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"

#include <cmath>

namespace engine {
namespace {

// A target texture the size of the current target, made again when that size changes.
Texture2D* ensureTarget(Texture2D* texture, Renderer& renderer, int width, int height) {
    if (texture != nullptr && texture->getPixelsWide() == width &&
        texture->getPixelsHigh() == height && texture->getHandle()->isAvailableTo(renderer)) {
        return texture;
    }
    if (texture != nullptr) {
        texture->release();
    }
    auto* fresh = new Texture2D();
    // Cleared opaque before every frame: no alpha of its own to keep.
    if (!fresh->initWithHandle(TextureHandle::createRenderTarget(
            renderer, width, height, TextureHandle::TargetAlpha::None))) {
        fresh->release();
        return nullptr;
    }
    return fresh;
}

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    auto* transition = new TransitionFade();
    return autoreleasedIfInitialised(transition, transition->initWithDuration(duration, scene));
}

TransitionFade::~TransitionFade() {
    if (m_inTexture != nullptr) {
        m_inTexture->release();
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The outgoing scene is drawn as it is; the incoming one into a target of the frame's
    // size, laid over it at the progress's opacity. One target, one full-frame copy.
    const Renderer::Target frame = renderer.getTarget();
    const int width = frame.pixelsWide;
    const int height = frame.pixelsHigh;
    m_inTexture = ensureTarget(m_inTexture, renderer, width, height);
    if (m_inTexture == nullptr) {
        // No offscreen target: show the incoming scene as it is.
        if (m_inScene != nullptr) {
            m_inScene->visit(renderer, parentTransform);
        }
        return;
    }
    if (m_outScene != nullptr) {
        m_outScene->visit(renderer, parentTransform);
    }
    Renderer::Target target = frame;
    target.texture = m_inTexture->getHandle();
    renderer.pushTarget(target);
    renderer.clear(Color4B::BLACK);
    m_inScene->visit(renderer, parentTransform);
    renderer.popTarget();

    const Rect pixels(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    const Rect world(frame.originX, frame.originY, width / frame.scaleX, height / frame.scaleY);
    const auto alpha = static_cast<uint8_t>(std::lround(getProgress() * 255.0f));
    renderer.drawTexture(m_inTexture->getHandle(), pixels, world, AffineTransform::IDENTITY,
                         Color4B(255, 255, 255, alpha));
}

}  // namespace engine
