#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/sdl/Renderer.h"

#include <SDL.h>

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    releaseScaledCopy();
    releaseSdlTexture();
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
}

void Texture2D::releaseSdlTexture() {
    // A texture belongs to its renderer; once that renderer is gone SDL has freed it.
    if (m_texture != nullptr && Renderer::isAlive(m_textureOwner, m_ownerGeneration)) {
        SDL_DestroyTexture(m_texture);
    }
    m_texture = nullptr;
    m_textureOwner = nullptr;
}

void Texture2D::releaseScaledCopy() {
    if (m_scaledTexture != nullptr && Renderer::isAlive(m_scaledOwner, m_scaledGeneration)) {
        SDL_DestroyTexture(m_scaledTexture);
    }
    m_scaledTexture = nullptr;
    m_scaledOwner = nullptr;
    m_scaledKey = ScaleKey{};
    m_lastScaleRequest = ScaleKey{};
    m_scaleFailed = false;
}

bool Texture2D::ScaleKey::operator==(const ScaleKey& other) const {
    return sourceX == other.sourceX && sourceY == other.sourceY && sourceW == other.sourceW &&
           sourceH == other.sourceH && pixelsWide == other.pixelsWide &&
           pixelsHigh == other.pixelsHigh;
}

bool Texture2D::initWithImage(Image* image) {
    if (image == nullptr || image->getData() == nullptr) {
        log("Texture2D::initWithImage: empty image");
        return false;
    }
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return false;
    }
    // ARGB8888 is what the renderers draw into, so blits need no conversion.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) {
        log("Texture2D: cannot convert pixels: %s", SDL_GetError());
        return false;
    }
    releaseScaledCopy();
    releaseSdlTexture();
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    m_surface = copy;
    m_pixelsWide = copy->w;
    m_pixelsHigh = copy->h;
    m_renderTarget = false;
    return true;
}

bool Texture2D::initWithData(const unsigned char* rgba, int pixelsWide, int pixelsHigh) {
    if (rgba == nullptr || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    SDL_Surface* wrapper =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), pixelsWide, pixelsHigh,
                                           32, pixelsWide * 4, SDL_PIXELFORMAT_RGBA32);
    if (wrapper == nullptr) {
        return false;
    }
    const bool ok = initWithSurface(wrapper);
    SDL_FreeSurface(wrapper);
    return ok;
}

bool Texture2D::initWithRenderTarget(SDL_Texture* texture, int pixelsWide, int pixelsHigh) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (texture == nullptr || renderer == nullptr) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        return false;
    }
    releaseScaledCopy();
    releaseSdlTexture();
    m_texture = texture;
    m_textureOwner = renderer->getSdlRenderer();
    m_ownerGeneration = renderer->getGeneration();
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_renderTarget = true;
    return true;
}

Size Texture2D::getContentSize() const {
    if (m_pointSize.width > 0.0f && m_pointSize.height > 0.0f) {
        return m_pointSize;
    }
    float factor = 1.0f;
    if (Director* director = Director::getInstanceIfAlive()) {
        factor = director->getContentScaleFactor();
    }
    return {m_pixelsWide / factor, m_pixelsHigh / factor};
}

void Texture2D::setAntiAliasTexParameters() {
    if (!m_antiAlias) {
        releaseScaledCopy();
    }
    m_antiAlias = true;
    if (m_texture != nullptr) {
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
}

void Texture2D::setAliasTexParameters() {
    if (m_antiAlias) {
        releaseScaledCopy();
    }
    m_antiAlias = false;
    if (m_texture != nullptr) {
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    }
}

SDL_Texture* Texture2D::getSdlTexture(SDL_Renderer* renderer) {
    if (m_texture != nullptr && m_textureOwner == renderer &&
        Renderer::isAlive(m_textureOwner, m_ownerGeneration)) {
        return m_texture;
    }
    if (m_renderTarget) {
        // The pixels lived only in the old renderer.
        m_texture = nullptr;
        return nullptr;
    }
    releaseSdlTexture();
    if (m_surface == nullptr || renderer == nullptr) {
        return nullptr;
    }
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (m_texture == nullptr) {
        log("Texture2D: cannot upload %s: %s", m_path.c_str(), SDL_GetError());
        return nullptr;
    }
    m_textureOwner = renderer;
    m_ownerGeneration = Renderer::generationOf(renderer);
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_texture, m_antiAlias ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return m_texture;
}

SDL_Texture* Texture2D::getScaledSdlTexture(SDL_Renderer* renderer, const SDL_Rect& source,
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
    const int stretched = m_antiAlias ? SDL_SoftStretchLinear(m_surface, &from, scaled, &to)
                                      : SDL_SoftStretch(m_surface, &from, scaled, &to);
    SDL_Texture* texture =
        stretched == 0 ? SDL_CreateTextureFromSurface(renderer, scaled) : nullptr;
    SDL_FreeSurface(scaled);
    if (texture == nullptr) {
        // Drawing scaled still works; do not try (and log) again every frame.
        m_scaleFailed = true;
        log("Texture2D: cannot make a %dx%d copy of %s: %s", pixelsWide, pixelsHigh, m_path.c_str(),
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
