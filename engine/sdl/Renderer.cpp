#include "engine/sdl/Renderer.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/sdl/internal/RendererImpl.h"
#include "engine/sdl/internal/TextureHandleImpl.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<SDL_Renderer*, unsigned int>& liveRenderers() {
    static std::unordered_map<SDL_Renderer*, unsigned int> renderers;
    return renderers;
}

unsigned int nextGeneration() {
    static unsigned int generation = 0;
    return ++generation;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Impl::make(SDL_Renderer* renderer, SDL_Texture* frameTexture) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = renderer;
    impl->frameTexture = frameTexture;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)), m_generation(nextGeneration()) {
    liveRenderers()[m_impl->renderer] = m_generation;
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(m_impl->renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_targets.push_back(Target{});
    m_clips.emplace_back();
}

Renderer::~Renderer() {
    auto it = liveRenderers().find(m_impl->renderer);
    if (it != liveRenderers().end() && it->second == m_generation) {
        liveRenderers().erase(it);
    }
}

bool Renderer::Impl::isAlive(SDL_Renderer* renderer, unsigned int generation) {
    auto it = liveRenderers().find(renderer);
    return it != liveRenderers().end() && it->second == generation;
}

unsigned int Renderer::Impl::generationOf(SDL_Renderer* renderer) {
    auto it = liveRenderers().find(renderer);
    return it == liveRenderers().end() ? 0 : it->second;
}

void Renderer::setFrameTarget(const Target& target) {
    flushClear();
    ++m_framesBegun;
    m_targets.assign(1, target);
    m_clips.assign(1, {});
    applyTarget();
}

void Renderer::pushTarget(const Target& target) {
    flushClear();
    m_targets.push_back(target);
    m_clips.emplace_back();
    applyTarget();
}

void Renderer::popTarget() {
    ENGINE_ASSERT(m_targets.size() > 1,
                  "Renderer::popTarget: no target pushed; pair it with a pushTarget()");
    if (m_targets.size() <= 1) {
        return;
    }
    flushClear();
    m_targets.pop_back();
    m_clips.pop_back();
    applyTarget();
}

const Renderer::Target& Renderer::getTarget() const {
    return m_targets.back();
}

void Renderer::applyTarget() {
    const Target& target = m_targets.back();
    SDL_Renderer* renderer = m_impl->renderer;
    SDL_Texture* frameTexture = m_impl->frameTexture;
    SDL_SetRenderTarget(renderer, target.texture != nullptr
                                      ? TextureHandle::Impl::textureFor(*target.texture, renderer)
                                      : frameTexture);
    if (target.texture == nullptr && frameTexture == nullptr && target.pixelsWide > 0 &&
        target.pixelsHigh > 0) {
        // Straight into the output: its box. SDL's clip and pixel reads are the box's too.
        const SDL_Rect box{target.viewportX, target.viewportY, target.pixelsWide,
                           target.pixelsHigh};
        SDL_RenderSetViewport(renderer, &box);
    }
    // Switching targets resets SDL's viewport and clip; put ours back.
    applyClip();
}

void Renderer::applyClip() {
    const std::vector<Clip>& clips = m_clips.back();
    if (clips.empty() || !clips.back().enabled) {
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
        return;
    }
    const Clip& clip = clips.back();
    const SDL_Rect rect{clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h)};
    SDL_RenderSetClipRect(m_impl->renderer, &rect);
}

void Renderer::clear(const Color4B& color) {
    m_clearPending = true;
    m_clearColor = color;
}

void Renderer::flushClear() {
    if (!m_clearPending) {
        return;
    }
    m_clearPending = false;
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_impl->renderer, m_clearColor.r, m_clearColor.g, m_clearColor.b,
                           m_clearColor.a);
    SDL_RenderClear(m_impl->renderer);
    applyClip();
}

bool Renderer::Impl::coversWholeTarget(const Renderer& renderer, const SDL_FRect& onScreen) {
    const std::vector<Clip>& clips = renderer.m_clips.back();
    if (!clips.empty() && clips.back().enabled) {
        return false;
    }
    // SDL clears the whole output, letterbox bars too: the viewport must be all of it.
    int outputWide = 0;
    int outputHigh = 0;
    SDL_Rect viewport{};
    SDL_Renderer* sdlRenderer = renderer.m_impl->renderer;
    if (SDL_GetRendererOutputSize(sdlRenderer, &outputWide, &outputHigh) != 0) {
        return false;
    }
    SDL_RenderGetViewport(sdlRenderer, &viewport);
    return viewport.x == 0 && viewport.y == 0 && viewport.w == outputWide &&
           viewport.h == outputHigh && onScreen.x <= 0.0f && onScreen.y <= 0.0f &&
           onScreen.x + onScreen.w >= static_cast<float>(outputWide) &&
           onScreen.y + onScreen.h >= static_cast<float>(outputHigh);
}

void Renderer::worldToPixel(float x, float y, float& px, float& py) const {
    const Target& target = m_targets.back();
    px = (x - target.originX) * target.scaleX;
    py = static_cast<float>(target.pixelsHigh) - (y - target.originY) * target.scaleY;
}

namespace {

// The pixel rectangle (top-left origin) covered by `local` under `transform`, and whether
// the transform mirrors it on either axis.
struct Placement {
    SDL_FRect rect{};
    bool mirrorX = false;
    bool mirrorY = false;
};

// A rectangle of the pixels a texture measures, in the pixels it holds.
Rect heldPixelsOf(const TextureHandle& texture, const Rect& measured) {
    const TextureHandle::Part part = texture.getHeldPart();
    if (part.wide <= 0.0f || part.high <= 0.0f ||
        (!texture.holdsPartOnly() && texture.getHeldWide() == texture.getPixelsWide() &&
         texture.getHeldHigh() == texture.getPixelsHigh())) {
        return measured;
    }
    const float x = static_cast<float>(texture.getHeldWide()) / part.wide;
    const float y = static_cast<float>(texture.getHeldHigh()) / part.high;
    return {(measured.origin.x - part.left) * x, (measured.origin.y - part.top) * y,
            measured.size.width * x, measured.size.height * y};
}

// A draw of `source` (measured pixels) over `local` cut to the part of the picture the
// texture holds, `local` cut in step (mirrored where the picture is flipped); false when
// none of it is held.
bool cutToHeldPart(const TextureHandle& texture, Rect& source, Rect& local, bool flipX,
                   bool flipY) {
    if (!texture.holdsPartOnly()) {
        return true;
    }
    const TextureHandle::Part part = texture.getHeldPart();
    const float left = std::max(source.origin.x, part.left);
    const float right = std::min(source.getMaxX(), part.left + part.wide);
    const float top = std::max(source.origin.y, part.top);
    const float bottom = std::min(source.getMaxY(), part.top + part.high);
    if (!(right > left) || !(bottom > top) || !(source.size.width > 0.0f) ||
        !(source.size.height > 0.0f)) {
        return false;
    }
    // Shares of the source kept, across from its left and down from its top; a local
    // rectangle runs up from its bottom.
    float across0 = (left - source.origin.x) / source.size.width;
    float across1 = (right - source.origin.x) / source.size.width;
    float down0 = (top - source.origin.y) / source.size.height;
    float down1 = (bottom - source.origin.y) / source.size.height;
    if (flipX) {
        std::swap(across0, across1);
        across0 = 1.0f - across0;
        across1 = 1.0f - across1;
    }
    float up0 = 1.0f - down1;
    float up1 = 1.0f - down0;
    if (flipY) {
        up0 = down0;
        up1 = down1;
    }
    local =
        Rect(local.origin.x + across0 * local.size.width, local.origin.y + up0 * local.size.height,
             (across1 - across0) * local.size.width, (up1 - up0) * local.size.height);
    source = Rect(left, top, right - left, bottom - top);
    return true;
}

SDL_Rect toSourceRect(const Rect& sourcePixels) {
    return {static_cast<int>(std::lround(sourcePixels.origin.x)),
            static_cast<int>(std::lround(sourcePixels.origin.y)),
            static_cast<int>(std::lround(sourcePixels.size.width)),
            static_cast<int>(std::lround(sourcePixels.size.height))};
}

Placement place(const Renderer& renderer, const Rect& local, const AffineTransform& transform) {
    Placement placement;
    const Vec2 a = transform.apply(local.origin);
    const Vec2 b = transform.apply(Vec2(local.getMaxX(), local.getMaxY()));
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    renderer.worldToPixel(a.x, a.y, ax, ay);
    renderer.worldToPixel(b.x, b.y, bx, by);
    placement.rect.x = std::min(ax, bx);
    placement.rect.y = std::min(ay, by);
    placement.rect.w = std::fabs(bx - ax);
    placement.rect.h = std::fabs(by - ay);
    placement.mirrorX = transform.scaleX < 0.0f;
    placement.mirrorY = transform.scaleY < 0.0f;
    return placement;
}

}  // namespace

void Renderer::drawTexture(TextureHandle* texture, const Rect& sourcePixels, const Rect& localRect,
                           const AffineTransform& transform, const Color4B& tint, bool flipX,
                           bool flipY) {
    if (texture == nullptr || tint.a == 0) {
        return;
    }
    SDL_Texture* sdlTexture = TextureHandle::Impl::textureFor(*texture, m_impl->renderer);
    if (sdlTexture == nullptr) {
        return;
    }
    Rect measuredSource = sourcePixels;
    Rect local = localRect;
    if (!cutToHeldPart(*texture, measuredSource, local, flipX, flipY)) {
        return;
    }
    const Placement placement = place(*this, local, transform);
    if (placement.rect.w <= 0.0f || placement.rect.h <= 0.0f) {
        return;
    }
    const SDL_Rect source = toSourceRect(heldPixelsOf(*texture, measuredSource));
    if (source.w <= 0 || source.h <= 0) {
        return;
    }
    const bool blend = !(texture->isOpaque() && tint.a == 255);
    const bool smooth = texture->isSmooth();
    const bool mirrorX = flipX != placement.mirrorX;
    const bool mirrorY = flipY != placement.mirrorY;
    if (std::fabs(placement.rect.w - static_cast<float>(source.w)) < 1.0f &&
        std::fabs(placement.rect.h - static_cast<float>(source.h)) < 1.0f) {
        // Drawn at the size it holds, to within a pixel: copied pixel for pixel, at the
        // whole pixel the renderer would start it on, rather than resampled.
        const SDL_FRect onScreen{snapToPixel(placement.rect.x), snapToPixel(placement.rect.y),
                                 static_cast<float>(source.w), static_cast<float>(source.h)};
        Impl::copy(*this, sdlTexture, source, onScreen, tint, blend, mirrorX, mirrorY, true,
                   smooth);
        return;
    }
    // Resampling a picture on every draw costs a software renderer most of a frame for a
    // large picture (a full-screen background), and a GPU a filtered read of every pixel it
    // covers. Drawn at a steady size, larger or smaller, the picture is resampled once and
    // then copied pixel for pixel, onto the very pixels a scaled draw would cover.
    const int left = static_cast<int>(snapToPixel(placement.rect.x));
    const int top = static_cast<int>(snapToPixel(placement.rect.y));
    const int wide = coveredPixels(placement.rect.x, placement.rect.w);
    const int high = coveredPixels(placement.rect.y, placement.rect.h);
    const Target& target = m_targets.back();
    const bool worthACopy =
        wide > 0 && high > 0 &&
        static_cast<double>(wide) * high <=
            4.0 * std::max(1, target.pixelsWide) * std::max(1, target.pixelsHigh);
    if (worthACopy) {
        if (SDL_Texture* scaled =
                TextureHandle::Impl::steadyCopyFor(*texture, *this, source, wide, high)) {
            const SDL_Rect whole{0, 0, wide, high};
            const SDL_FRect onScreen{static_cast<float>(left), static_cast<float>(top),
                                     static_cast<float>(wide), static_cast<float>(high)};
            Impl::copy(*this, scaled, whole, onScreen, tint, blend, mirrorX, mirrorY, true, smooth);
            return;
        }
    }
    Impl::copy(*this, sdlTexture, source, placement.rect, tint, blend, mirrorX, mirrorY, false,
               smooth);
}

SDL_Texture* Renderer::Impl::resampleOnce(Renderer& renderer, SDL_Texture* pixels,
                                          const SDL_Rect& source, int wide, int high, bool smooth) {
    SDL_Renderer* sdlRenderer = renderer.m_impl->renderer;
    if (!SDL_RenderTargetSupported(sdlRenderer)) {
        return nullptr;
    }
    renderer.flushClear();  // it belongs to the target drawn into now
    SDL_Texture* copy = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, wide, high);
    if (copy == nullptr) {
        return nullptr;
    }
    // The renderer scales the pixels as a scaled draw would, once, into a target of the
    // size they are shown at; every draw after that is a plain copy of it.
    SDL_SetRenderTarget(sdlRenderer, copy);
    SDL_RenderSetClipRect(sdlRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 0);
    SDL_RenderClear(sdlRenderer);
    SDL_SetTextureColorMod(pixels, 255, 255, 255);
    SDL_SetTextureAlphaMod(pixels, 255);
    SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(pixels, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const bool drawn = SDL_RenderCopy(sdlRenderer, pixels, &source, nullptr) == 0;
    renderer.applyTarget();
    if (!drawn) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}

float Renderer::snapToPixel(float coordinate) const {
    // SDL's software copy truncates a rectangle's corner; a GPU fills the pixels whose
    // centres the rectangle covers, which is rounding it.
    return m_software ? static_cast<float>(static_cast<int>(coordinate)) : std::round(coordinate);
}

int Renderer::coveredPixels(float start, float length) const {
    if (m_software) {
        return static_cast<int>(length);
    }
    return static_cast<int>(std::round(start + length) - std::round(start));
}

void Renderer::Impl::copy(Renderer& renderer, SDL_Texture* texture, const SDL_Rect& source,
                          const SDL_FRect& destination, const Color4B& tint, bool blend, bool flipX,
                          bool flipY, bool pixelForPixel, bool smooth) {
    if (renderer.m_clearPending) {
        if (!blend && coversWholeTarget(renderer, destination)) {
            renderer.m_clearPending = false;
            ++renderer.m_clearsSkipped;
        } else {
            renderer.flushClear();
        }
    }
    int flip = SDL_FLIP_NONE;
    if (flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (flipY) {
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // An opaque picture drawn opaque needs no blending, which in software is most of the
    // cost of a copy.
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Pixel for pixel a GPU need not filter (the result is the same, and cheaper); a
    // scaled draw takes the picture's own filter.
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &mode);
    const SDL_ScaleMode wanted = (pixelForPixel && !renderer.m_software) || !smooth
                                     ? SDL_ScaleModeNearest
                                     : SDL_ScaleModeLinear;
    if (mode != wanted) {
        SDL_SetTextureScaleMode(texture, wanted);
    }
    // The plain copy has the fast paths of the software renderer; the "Ex" one only
    // when a flip asks for it.
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer.m_impl->renderer, texture, &source, &destination);
    } else {
        SDL_RenderCopyExF(renderer.m_impl->renderer, texture, &source, &destination, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++renderer.m_drawCount;
}

void Renderer::fillRect(const Rect& localRect, const AffineTransform& transform,
                        const Color4B& color) {
    if (color.a == 0) {
        return;
    }
    const Placement placement = place(*this, localRect, transform);
    if (placement.rect.w <= 0.0f || placement.rect.h <= 0.0f) {
        return;
    }
    flushClear();
    // An opaque fill needs no blending, which in software is most of the cost.
    SDL_SetRenderDrawBlendMode(m_impl->renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_impl->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_impl->renderer, &placement.rect);
    ++m_drawCount;
}

void Renderer::pushClipRect(const Rect& worldRect) {
    const Placement placement = place(*this, worldRect, AffineTransform::IDENTITY);
    Clip clip;
    clip.enabled = true;
    clip.x = static_cast<int>(std::floor(placement.rect.x));
    clip.y = static_cast<int>(std::floor(placement.rect.y));
    clip.w = static_cast<int>(std::ceil(placement.rect.x + placement.rect.w)) - clip.x;
    clip.h = static_cast<int>(std::ceil(placement.rect.y + placement.rect.h)) - clip.y;
    std::vector<Clip>& clips = m_clips.back();
    if (!clips.empty() && clips.back().enabled) {
        const Clip& outer = clips.back();
        const int left = std::max(clip.x, outer.x);
        const int top = std::max(clip.y, outer.y);
        const int right = std::min(clip.x + clip.w, outer.x + outer.w);
        const int bottom = std::min(clip.y + clip.h, outer.y + outer.h);
        clip.x = left;
        clip.y = top;
        clip.w = std::max(0, right - left);
        clip.h = std::max(0, bottom - top);
    }
    clips.push_back(clip);
    applyClip();
}

void Renderer::popClipRect() {
    std::vector<Clip>& clips = m_clips.back();
    ENGINE_ASSERT(!clips.empty(),
                  "Renderer::popClipRect: no clip pushed; pair it with a pushClipRect()");
    if (!clips.empty()) {
        clips.pop_back();
    }
    applyClip();
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    const_cast<Renderer*>(this)->flushClear();
    const Target& target = m_targets.back();
    int w = target.pixelsWide;
    int h = target.pixelsHigh;
    if (w <= 0 || h <= 0) {
        if (SDL_GetRendererOutputSize(m_impl->renderer, &w, &h) != 0) {
            return false;
        }
    }
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    const int result =
        SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    const_cast<Renderer*>(this)->applyClip();
    if (result != 0) {
        logWarning("Renderer: cannot read pixels: %s", SDL_GetError());
        rgba.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace engine
