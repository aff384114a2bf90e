#include "engine/sdl/TextureHandle.h"

#include "engine/base/AreaScale.h"
#include "engine/base/Log.h"
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Pictures are held as B, G, R, A bytes: the renderers' own ARGB8888 on little-endian
// machines, and alpha always the fourth byte, as the area filter wants it.
constexpr Uint32 kHeldFormat = SDL_PIXELFORMAT_BGRA32;

// The held size along one axis: `measured` times `scale`, rounded, at least 1 pixel and
// never more than `held` (a picture never grows).
int heldSize(int held, int measured, float scale) {
    if (!(scale > 0.0f)) {
        return held;
    }
    const long wanted = std::lround(static_cast<double>(measured) * scale);
    return static_cast<int>(std::clamp<long>(wanted, 1, held));
}

}  // namespace

std::unique_ptr<TextureHandle> TextureHandle::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    // What the renderers draw into, so blits need no conversion.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, kHeldFormat, 0);
    if (copy == nullptr) {
        log("Texture2D: cannot convert pixels: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    handle->m_surface = copy;
    handle->m_pixelsWide = copy->w;
    handle->m_pixelsHigh = copy->h;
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
    std::unique_ptr<TextureHandle> handle = fromSurface(wrapper);
    SDL_FreeSurface(wrapper);
    return handle;
}

std::unique_ptr<TextureHandle> TextureHandle::fromFile(const std::string& path,
                                                       const PictureFit& fit) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TextureHandle> handle = fromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (handle != nullptr) {
        handle->fit(fit);
    }
    return handle;
}

int TextureHandle::getHeldWide() const {
    return m_surface != nullptr ? m_surface->w : m_pixelsWide;
}

int TextureHandle::getHeldHigh() const {
    return m_surface != nullptr ? m_surface->h : m_pixelsHigh;
}

void TextureHandle::fit(const PictureFit& fit) {
    if (m_surface == nullptr) {
        return;
    }
    const int measuresWide = fit.measuresWide > 0 ? fit.measuresWide : m_surface->w;
    const int measuresHigh = fit.measuresHigh > 0 ? fit.measuresHigh : m_surface->h;
    const int wide = heldSize(m_surface->w, measuresWide, fit.heldPerMeasured);
    const int high = heldSize(m_surface->h, measuresHigh, fit.heldPerMeasured);
    m_pixelsWide = measuresWide;
    m_pixelsHigh = measuresHigh;
    if (wide == m_surface->w && high == m_surface->h) {
        return;
    }
    std::vector<unsigned char> shrunk;
    SDL_Surface* smaller = nullptr;
    if (m_surface->pitch == m_surface->w * 4 &&
        shrinkRgbaByArea(static_cast<const unsigned char*>(m_surface->pixels), m_surface->w,
                         m_surface->h, wide, high, shrunk)) {
        smaller = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, kHeldFormat);
    }
    if (smaller == nullptr || smaller->pitch != wide * 4) {
        // Drawing still works from the pixels it has, scaled while drawn.
        log("Texture2D: cannot shrink %s to %dx%d; keeping %dx%d", m_name.c_str(), wide, high,
            m_surface->w, m_surface->h);
        SDL_FreeSurface(smaller);
        return;
    }
    std::copy(shrunk.begin(), shrunk.end(), static_cast<unsigned char*>(smaller->pixels));
    releaseScaledCopy();
    releaseTexture();
    SDL_FreeSurface(m_surface);
    m_surface = smaller;
}

void TextureHandle::noteOpacity() {
    m_opaque = false;
    if (m_surface == nullptr || m_surface->pitch != m_surface->w * 4) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(m_surface->pixels);
    const size_t count = static_cast<size_t>(m_surface->w) * static_cast<size_t>(m_surface->h);
    unsigned char all = 255;
    for (size_t i = 0; i < count; ++i) {
        all &= bytes[i * 4 + 3];
    }
    m_opaque = all == 255;
}

std::unique_ptr<TextureHandle> TextureHandle::adoptTexture(const Renderer& renderer,
                                                           SDL_Texture* texture, int pixelsWide,
                                                           int pixelsHigh) {
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    handle->m_texture = texture;
    handle->m_textureOwner = renderer.sdlRenderer();
    handle->m_ownerGeneration = renderer.getGeneration();
    handle->m_pixelsWide = pixelsWide;
    handle->m_pixelsHigh = pixelsHigh;
    return handle;
}

std::unique_ptr<TextureHandle> TextureHandle::createRenderTarget(Renderer& renderer, int pixelsWide,
                                                                 int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, pixelsWide, pixelsHigh);
    if (texture == nullptr) {
        log("Renderer: cannot make a %dx%d target: %s", pixelsWide, pixelsHigh, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return adoptTexture(renderer, texture, pixelsWide, pixelsHigh);
}

std::unique_ptr<TextureHandle> TextureHandle::uploadRgba(Renderer& renderer,
                                                         const unsigned char* rgba, int pixelsWide,
                                                         int pixelsHigh) {
    if (rgba == nullptr || pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, pixelsWide, pixelsHigh);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba, pixelsWide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return adoptTexture(renderer, texture, pixelsWide, pixelsHigh);
}

TextureHandle::~TextureHandle() {
    releaseScaledCopy();
    releaseTexture();
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
}

void TextureHandle::releaseTexture() {
    // A texture belongs to its renderer; once that renderer is gone SDL has freed it.
    if (m_texture != nullptr && Renderer::isAlive(m_textureOwner, m_ownerGeneration)) {
        SDL_DestroyTexture(m_texture);
    }
    m_texture = nullptr;
    m_textureOwner = nullptr;
}

void TextureHandle::releaseScaledCopy() {
    if (m_scaledTexture != nullptr && Renderer::isAlive(m_scaledOwner, m_scaledGeneration)) {
        SDL_DestroyTexture(m_scaledTexture);
    }
    m_scaledTexture = nullptr;
    m_scaledOwner = nullptr;
    m_scaledKey = ScaleKey{};
    m_lastScaleRequest = ScaleKey{};
    m_scaleFailed = false;
}

bool TextureHandle::ScaleKey::operator==(const ScaleKey& other) const {
    return sourceX == other.sourceX && sourceY == other.sourceY && sourceW == other.sourceW &&
           sourceH == other.sourceH && pixelsWide == other.pixelsWide &&
           pixelsHigh == other.pixelsHigh;
}

bool TextureHandle::isAvailableTo(const Renderer& renderer) {
    return !isRendererTexture() || textureFor(renderer.sdlRenderer()) != nullptr;
}

void TextureHandle::setSmooth(bool smooth) {
    if (smooth != m_smooth) {
        releaseScaledCopy();
    }
    m_smooth = smooth;
    if (m_texture != nullptr) {
        SDL_SetTextureScaleMode(m_texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* TextureHandle::textureFor(SDL_Renderer* renderer) {
    if (m_texture != nullptr && m_textureOwner == renderer &&
        Renderer::isAlive(m_textureOwner, m_ownerGeneration)) {
        return m_texture;
    }
    if (isRendererTexture()) {
        // The pixels lived only in the old renderer.
        m_texture = nullptr;
        return nullptr;
    }
    releaseTexture();
    if (renderer == nullptr) {
        return nullptr;
    }
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (m_texture == nullptr) {
        log("Texture2D: cannot upload %s: %s", m_name.c_str(), SDL_GetError());
        return nullptr;
    }
    m_textureOwner = renderer;
    m_ownerGeneration = Renderer::generationOf(renderer);
    SDL_SetTextureBlendMode(m_texture, m_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_texture, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return m_texture;
}

SDL_Texture* TextureHandle::scaledTextureFor(SDL_Renderer* renderer, const SDL_Rect& source,
                                             int pixelsWide, int pixelsHigh) {
    if (m_scaleFailed || m_surface == nullptr || renderer == nullptr || pixelsWide <= 0 ||
        pixelsHigh <= 0 || source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.w > m_surface->w || source.y + source.h > m_surface->h) {
        return nullptr;
    }
    const ScaleKey key{source.x, source.y, source.w, source.h, pixelsWide, pixelsHigh};
    if (m_scaledTexture != nullptr && m_scaledKey == key && m_scaledOwner == renderer &&
        Renderer::isAlive(m_scaledOwner, m_scaledGeneration)) {
        return m_scaledTexture;
    }
    // A size seen once may be a step of a scale action; resampling for it would cost more
    // than the scaled draw it saves. Wait until the same size comes twice in a row.
    if (!(m_lastScaleRequest == key)) {
        m_lastScaleRequest = key;
        return nullptr;
    }
    releaseScaledCopy();
    m_lastScaleRequest = key;

    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, m_surface->format->format);
    if (scaled == nullptr) {
        m_scaleFailed = true;
        return nullptr;
    }
    // The same filter the renderer would apply while drawing, so the 1:1 copy of these
    // pixels is what a scaled draw of the original shows.
    SDL_Rect from = source;
    SDL_Rect to{0, 0, pixelsWide, pixelsHigh};
    const int stretched = m_smooth ? SDL_SoftStretchLinear(m_surface, &from, scaled, &to)
                                   : SDL_SoftStretch(m_surface, &from, scaled, &to);
    SDL_Texture* texture =
        stretched == 0 ? SDL_CreateTextureFromSurface(renderer, scaled) : nullptr;
    SDL_FreeSurface(scaled);
    if (texture == nullptr) {
        // Drawing scaled still works; do not try (and log) again every frame.
        m_scaleFailed = true;
        log("Texture2D: cannot make a %dx%d copy of %s: %s", pixelsWide, pixelsHigh, m_name.c_str(),
            SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, m_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    m_scaledTexture = texture;
    m_scaledOwner = renderer;
    m_scaledGeneration = Renderer::generationOf(renderer);
    m_scaledKey = key;
    return texture;
}

}  // namespace engine
