#include "engine/sdl/TextureHandle.h"

#include "engine/base/Log.h"
#include "engine/sdl/Renderer.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<TextureHandle> TextureHandle::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    // ARGB8888 is what the renderers draw into, so blits need no conversion.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) {
        log("Texture2D: cannot convert pixels: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<TextureHandle> handle(new TextureHandle());
    handle->m_surface = copy;
    handle->m_pixelsWide = copy->w;
    handle->m_pixelsHigh = copy->h;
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
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_texture, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return m_texture;
}

SDL_Texture* TextureHandle::scaledTextureFor(SDL_Renderer* renderer, const SDL_Rect& source,
                                             int pixelsWide, int pixelsHigh) {
    if (m_scaleFailed || m_surface == nullptr || renderer == nullptr || pixelsWide <= 0 ||
        pixelsHigh <= 0 || source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.w > m_pixelsWide || source.y + source.h > m_pixelsHigh) {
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
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    m_scaledTexture = texture;
    m_scaledOwner = renderer;
    m_scaledGeneration = Renderer::generationOf(renderer);
    m_scaledKey = key;
    return texture;
}

}  // namespace engine
