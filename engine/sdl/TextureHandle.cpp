#include "engine/sdl/TextureHandle.h"

#include "engine/base/AreaScale.h"
#include "engine/base/Log.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/internal/RendererImpl.h"
#include "engine/sdl/internal/TextureHandleImpl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// The byte order pictures are held in: the one the drawing renderer takes without
// converting them (see setHeldFormat()). Alpha is the fourth byte in both, as the area
// filter wants it.
std::atomic<Uint32> g_heldFormat{SDL_PIXELFORMAT_BGRA32};

// The held size along one axis: `measured` times `scale`, rounded, at least 1 pixel and
// never more than `held` (a picture never grows). A pixel less than `held` is `held`: a
// picture drawn for this very size, its sizes rounded on their own, is not filtered over
// for one row.
int heldSize(int held, int measured, float scale) {
    // Written as a negation so that NaN, like zero and negative scales, keeps the full size.
    if (!(scale > 0.0f)) {
        return held;
    }
    const long wanted = std::lround(static_cast<double>(measured) * scale);
    // With 100 held and measured, scale 0.99 wants 99 and stays at 100, while 0.98 gives 98. A
    // scale above 1 ends here too, so nothing is enlarged.
    if (wanted >= held - 1) {
        return held;
    }
    // A tiny scale can round to 0, as 10 measured at 0.01 does, and a surface needs at least one
    // pixel.
    return static_cast<int>(std::max<long>(wanted, 1));
}

// R, G, B, A bytes turned into B, G, R, A where they lie. A pixel at a time as one 32-bit
// word, which the compilers vectorise (byte by byte it was a millisecond for a sky).
void swapRedAndBlue(unsigned char* pixels, size_t bytes) {
    for (size_t at = 0; at + 3 < bytes; at += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, pixels + at, sizeof pixel);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
#else
        pixel = (pixel & 0x00FF00FFu) | ((pixel >> 16) & 0xFF00u) | ((pixel & 0xFF00u) << 16);
#endif
        std::memcpy(pixels + at, &pixel, sizeof pixel);
    }
}

}  // namespace

Uint32 TextureHandle::Impl::heldFormatFor(const SDL_RendererInfo& renderer) {
    // SDL's software renderer blits onto the window's own B, G, R, A pixels (little-endian
    // ARGB8888), converting anything else on every draw. OpenGL's keeps R, G, B, A bytes as
    // they are, where B, G, R, A ones are turned round on upload.
    if (std::strcmp(renderer.name != nullptr ? renderer.name : "", "software") == 0) {
        return SDL_PIXELFORMAT_BGRA32;
    }
    for (Uint32 i = 0; i < renderer.num_texture_formats && i < 16; ++i) {
        if (renderer.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) {
            return SDL_PIXELFORMAT_RGBA32;
        }
    }
    return SDL_PIXELFORMAT_BGRA32;
}

void TextureHandle::Impl::setHeldFormat(Uint32 format) {
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_BGRA32) {
        logWarning("Texture2D: pictures are held as RGBA32 or BGRA32, not %s; keeping %s",
                   SDL_GetPixelFormatName(format), SDL_GetPixelFormatName(g_heldFormat));
        return;
    }
    g_heldFormat = format;
}

Uint32 TextureHandle::Impl::getHeldFormat() {
    return g_heldFormat;
}

std::unique_ptr<TextureHandle> TextureHandle::Impl::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    // What the drawing renderer takes, so that uploads and blits need no conversion.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, g_heldFormat, 0);
    if (copy == nullptr) {
        logWarning("Texture2D: cannot convert pixels: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    handle->m_impl->surface = copy;
    handle->m_pixelsWide = handle->m_heldWide = copy->w;
    handle->m_pixelsHigh = handle->m_heldHigh = copy->h;
    handle->noteOpacity();
    return handle;
}

std::unique_ptr<TextureHandle> TextureHandle::fromRgba(const unsigned char* rgba, int pixelsWide,
                                                       int pixelsHigh) {
    if (rgba == nullptr || pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    SDL_Surface* wrapper =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), pixelsWide, pixelsHigh,
                                           32, pixelsWide * 4, SDL_PIXELFORMAT_RGBA32);
    if (wrapper == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TextureHandle> handle = Impl::fromSurface(wrapper);
    SDL_FreeSurface(wrapper);
    return handle;
}

// Keeps the source and the fit beside the pixels, so that reload() can repeat the same two steps,
// holdDecoded() then fit(), and arrive at the same sizes.
std::unique_ptr<TextureHandle> TextureHandle::fromDecoded(std::vector<unsigned char>&& rgba,
                                                          int pixelsWide, int pixelsHigh,
                                                          const PictureFit& fit,
                                                          PixelSource source) {
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    if (!handle->holdDecoded(std::move(rgba), pixelsWide, pixelsHigh)) {
        return nullptr;
    }
    handle->m_source = std::move(source);
    handle->m_fit = fit;
    handle->fit(fit);
    return handle;
}

bool TextureHandle::holdDecoded(std::vector<unsigned char>&& rgba, int pixelsWide, int pixelsHigh) {
    releasePixels();
    const size_t bytes = static_cast<size_t>(std::max(pixelsWide, 0)) *
                         static_cast<size_t>(std::max(pixelsHigh, 0)) * 4;
    if (pixelsWide <= 0 || pixelsHigh <= 0 || rgba.size() < bytes) {
        return false;
    }
    // The decoder's own bytes, turned round where they lie when the renderer wants them so:
    // a large picture is never held twice while it loads.
    m_impl->takenPixels = std::move(rgba);
    const Uint32 format = g_heldFormat;
    if (format != SDL_PIXELFORMAT_RGBA32) {
        swapRedAndBlue(m_impl->takenPixels.data(), bytes);
    }
    m_impl->surface = SDL_CreateRGBSurfaceWithFormatFrom(m_impl->takenPixels.data(), pixelsWide,
                                                         pixelsHigh, 32, pixelsWide * 4, format);
    if (m_impl->surface == nullptr) {
        releasePixels();
        return false;
    }
    m_pixelsWide = m_heldWide = pixelsWide;
    m_pixelsHigh = m_heldHigh = pixelsHigh;
    noteOpacity();
    return true;
}

bool TextureHandle::reload() {
    if (!m_source || m_reloadFailed) {
        return false;
    }
    const int measuresWide = m_pixelsWide;
    const int measuresHigh = m_pixelsHigh;
    const int heldWide = m_heldWide;
    const int heldHigh = m_heldHigh;
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    if (m_source(rgba, wide, high) && holdDecoded(std::move(rgba), wide, high)) {
        fit(m_fit);
    }
    // The picture must come back as it was: the layers above measured it already.
    if (m_impl->surface == nullptr || m_pixelsWide != measuresWide ||
        m_pixelsHigh != measuresHigh || m_heldWide != heldWide || m_heldHigh != heldHigh) {
        logWarning(
            "Texture2D: cannot read %s again for a new renderer: %s", m_name.c_str(),
            m_impl->surface == nullptr ? "its pixels are gone" : "it changed since it was loaded");
        releasePixels();
        m_pixelsWide = measuresWide;
        m_pixelsHigh = measuresHigh;
        m_heldWide = heldWide;
        m_heldHigh = heldHigh;
        m_reloadFailed = true;
        return false;
    }
    return true;
}

TextureHandle::Part TextureHandle::getHeldPart() const {
    if (holdsPartOnly()) {
        return {m_fit.partLeft, m_fit.partTop, m_fit.partWide, m_fit.partHigh};
    }
    return {0.0f, 0.0f, static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)};
}

TextureHandle::HeldSize TextureHandle::heldSizeFor(const PictureFit& fit, int wide, int high) {
    const int measuresWide = fit.measuresWide > 0 ? fit.measuresWide : wide;
    const int measuresHigh = fit.measuresHigh > 0 ? fit.measuresHigh : high;
    // Held pixels show the part, when there is one: it is what a pixel is measured against.
    const bool part = fit.partWide > 0.0f && fit.partHigh > 0.0f;
    const int shownWide =
        part ? std::max(1, static_cast<int>(std::lround(fit.partWide))) : measuresWide;
    const int shownHigh =
        part ? std::max(1, static_cast<int>(std::lround(fit.partHigh))) : measuresHigh;
    return {heldSize(wide, shownWide, fit.heldPerMeasured),
            heldSize(high, shownHigh, fit.heldPerMeasured)};
}

void TextureHandle::fit(const PictureFit& fit) {
    if (m_impl->surface == nullptr) {
        return;
    }
    m_fit = fit;
    m_pixelsWide = fit.measuresWide > 0 ? fit.measuresWide : m_impl->surface->w;
    m_pixelsHigh = fit.measuresHigh > 0 ? fit.measuresHigh : m_impl->surface->h;
    const HeldSize held = heldSizeFor(fit, m_impl->surface->w, m_impl->surface->h);
    const int wide = held.wide;
    const int high = held.high;
    if (wide == m_impl->surface->w && high == m_impl->surface->h) {
        return;
    }
    SDL_Surface* smaller =
        SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, m_impl->surface->format->format);
    if (smaller == nullptr || smaller->pitch != wide * 4 ||
        m_impl->surface->pitch != m_impl->surface->w * 4 ||
        !shrinkRgbaByArea(static_cast<const unsigned char*>(m_impl->surface->pixels),
                          m_impl->surface->w, m_impl->surface->h, wide, high,
                          static_cast<unsigned char*>(smaller->pixels))) {
        // Drawing still works from the pixels it has, scaled while drawn.
        logWarning("Texture2D: cannot shrink %s to %dx%d; keeping %dx%d", m_name.c_str(), wide,
                   high, m_impl->surface->w, m_impl->surface->h);
        SDL_FreeSurface(smaller);
        return;
    }
    releaseSteadyCopy();
    releaseTexture();
    releasePixels();
    m_impl->surface = smaller;
    m_heldWide = wide;
    m_heldHigh = high;
    if (!m_opaque) {
        // Judged on the pixels drawn, as for pixels shrunk before they were handed over
        // (an opaque picture shrinks to opaque pixels).
        noteOpacity();
    }
}

void TextureHandle::noteOpacity() {
    m_opaque = false;
    if (m_impl->surface == nullptr || m_impl->surface->pitch != m_impl->surface->w * 4) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(m_impl->surface->pixels);
    const size_t count =
        static_cast<size_t>(m_impl->surface->w) * static_cast<size_t>(m_impl->surface->h);
    unsigned char all = 255;
    for (size_t i = 0; i < count; ++i) {
        all &= bytes[i * 4 + 3];
    }
    m_opaque = all == 255;
}

std::unique_ptr<TextureHandle> TextureHandle::Impl::adoptTexture(const Renderer& renderer,
                                                                 SDL_Texture* texture,
                                                                 int pixelsWide, int pixelsHigh) {
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    handle->m_rendererTexture = true;
    handle->m_impl->texture = texture;
    handle->m_impl->textureOwner = Renderer::Impl::sdlRendererOf(renderer);
    handle->m_impl->ownerGeneration = renderer.getGeneration();
    handle->m_pixelsWide = handle->m_heldWide = pixelsWide;
    handle->m_pixelsHigh = handle->m_heldHigh = pixelsHigh;
    return handle;
}

std::unique_ptr<TextureHandle> TextureHandle::createRenderTarget(Renderer& renderer, int pixelsWide,
                                                                 int pixelsHigh,
                                                                 TargetAlpha alpha) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    const Uint32 format =
        alpha == TargetAlpha::Kept ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Texture* texture = SDL_CreateTexture(Renderer::Impl::sdlRendererOf(renderer), format,
                                             SDL_TEXTUREACCESS_TARGET, pixelsWide, pixelsHigh);
    if (texture == nullptr) {
        logWarning("Renderer: cannot make a %dx%d target: %s", pixelsWide, pixelsHigh,
                   SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return Impl::adoptTexture(renderer, texture, pixelsWide, pixelsHigh);
}

std::unique_ptr<TextureHandle> TextureHandle::uploadRgba(Renderer& renderer,
                                                         const unsigned char* rgba, int pixelsWide,
                                                         int pixelsHigh) {
    if (rgba == nullptr || pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(Renderer::Impl::sdlRendererOf(renderer), SDL_PIXELFORMAT_RGBA32,
                          SDL_TEXTUREACCESS_STATIC, pixelsWide, pixelsHigh);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba, pixelsWide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Impl::adoptTexture(renderer, texture, pixelsWide, pixelsHigh);
}

TextureHandle::TextureHandle() : m_impl(std::make_unique<Impl>()) {}

TextureHandle::~TextureHandle() {
    releaseSteadyCopy();
    releaseTexture();
    releasePixels();
}

void TextureHandle::releasePixels() {
    SDL_FreeSurface(m_impl->surface);
    m_impl->surface = nullptr;
    std::vector<unsigned char>().swap(m_impl->takenPixels);
}

void TextureHandle::releaseTexture() {
    // A texture belongs to its renderer; once that renderer is gone SDL has freed it.
    if (m_impl->texture != nullptr &&
        Renderer::Impl::isAlive(m_impl->textureOwner, m_impl->ownerGeneration)) {
        SDL_DestroyTexture(m_impl->texture);
    }
    m_impl->texture = nullptr;
    m_impl->textureOwner = nullptr;
}

void TextureHandle::releaseSteadyCopy() {
    if (m_impl->steadyCopy != nullptr &&
        Renderer::Impl::isAlive(m_impl->steadyOwner, m_impl->steadyGeneration)) {
        SDL_DestroyTexture(m_impl->steadyCopy);
    }
    m_impl->steadyCopy = nullptr;
    m_impl->steadyOwner = nullptr;
    m_impl->steadyKey = Impl::ScaleKey{};
    m_impl->lastScaleRequest = Impl::ScaleKey{};
    m_impl->steadyFailed = false;
}

bool TextureHandle::Impl::ScaleKey::operator==(const ScaleKey& other) const {
    return sourceX == other.sourceX && sourceY == other.sourceY && sourceW == other.sourceW &&
           sourceH == other.sourceH && pixelsWide == other.pixelsWide &&
           pixelsHigh == other.pixelsHigh;
}

bool TextureHandle::uploadTo(Renderer& renderer) {
    return Impl::textureFor(*this, Renderer::Impl::sdlRendererOf(renderer)) != nullptr;
}

bool TextureHandle::holdsPixelsInMemory() const {
    return m_impl->surface != nullptr;
}

bool TextureHandle::isAvailableTo(const Renderer& renderer) {
    return !isRendererTexture() ||
           Impl::textureFor(*this, Renderer::Impl::sdlRendererOf(renderer)) != nullptr;
}

void TextureHandle::setSmooth(bool smooth) {
    if (smooth != m_smooth) {
        releaseSteadyCopy();
    }
    m_smooth = smooth;
    if (m_impl->texture != nullptr) {
        SDL_SetTextureScaleMode(m_impl->texture,
                                smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* TextureHandle::Impl::textureFor(TextureHandle& handle, SDL_Renderer* renderer) {
    Impl& impl = *handle.m_impl;
    if (impl.texture != nullptr && impl.textureOwner == renderer &&
        Renderer::Impl::isAlive(impl.textureOwner, impl.ownerGeneration)) {
        return impl.texture;
    }
    if (handle.isRendererTexture()) {
        // The pixels lived only in the old renderer.
        impl.texture = nullptr;
        return nullptr;
    }
    handle.releaseTexture();
    if (renderer == nullptr || (impl.surface == nullptr && !handle.reload())) {
        return nullptr;
    }
    impl.texture = SDL_CreateTextureFromSurface(renderer, impl.surface);
    if (impl.texture == nullptr) {
        logWarning("Texture2D: cannot upload %s: %s", handle.m_name.c_str(), SDL_GetError());
        return nullptr;
    }
    impl.textureOwner = renderer;
    impl.ownerGeneration = Renderer::Impl::generationOf(renderer);
    SDL_SetTextureBlendMode(impl.texture,
                            handle.m_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(impl.texture,
                            handle.m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (handle.m_source) {
        // The renderer holds the pixels now; the source has them should another need them.
        handle.releasePixels();
    }
    return impl.texture;
}

SDL_Texture* TextureHandle::Impl::steadyCopyFor(TextureHandle& handle, Renderer& renderer,
                                                const SDL_Rect& source, int pixelsWide,
                                                int pixelsHigh) {
    Impl& impl = *handle.m_impl;
    SDL_Renderer* sdlRenderer = Renderer::Impl::sdlRendererOf(renderer);
    if (impl.steadyFailed || handle.isRendererTexture() || pixelsWide <= 0 || pixelsHigh <= 0 ||
        source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.w > handle.m_heldWide || source.y + source.h > handle.m_heldHigh) {
        return nullptr;
    }
    const ScaleKey key{source.x, source.y, source.w, source.h, pixelsWide, pixelsHigh};
    if (impl.steadyCopy != nullptr && impl.steadyKey == key && impl.steadyOwner == sdlRenderer &&
        Renderer::Impl::isAlive(impl.steadyOwner, impl.steadyGeneration)) {
        return impl.steadyCopy;
    }
    // A size seen once may be a step of a scale action; resampling for it would cost more
    // than the scaled draw it saves. Wait until the same size comes in two frames in a row:
    // never in the first frame, which is then shown as soon as its pictures are up (a GPU
    // driver's first render target can cost more than the whole frame).
    const unsigned int frame = renderer.getFramesBegun();
    if (!(impl.lastScaleRequest == key) || impl.lastScaleFrame == frame) {
        impl.lastScaleRequest = key;
        impl.lastScaleFrame = frame;
        return nullptr;
    }
    handle.releaseSteadyCopy();
    impl.lastScaleRequest = key;
    impl.lastScaleFrame = frame;
    SDL_Texture* pixels = textureFor(handle, sdlRenderer);
    SDL_Texture* copy = pixels != nullptr
                            ? Renderer::Impl::resampleOnce(renderer, pixels, source, pixelsWide,
                                                           pixelsHigh, handle.m_smooth)
                            : nullptr;
    if (copy == nullptr) {
        // Drawing scaled still works; do not try (and log) again every frame.
        impl.steadyFailed = true;
        logWarning("Texture2D: cannot make a %dx%d copy of %s: %s", pixelsWide, pixelsHigh,
                   handle.m_name.c_str(), SDL_GetError());
        return nullptr;
    }
    impl.steadyCopy = copy;
    impl.steadyOwner = sdlRenderer;
    impl.steadyGeneration = Renderer::Impl::generationOf(sdlRenderer);
    impl.steadyKey = key;
    return copy;
}

}  // namespace engine
