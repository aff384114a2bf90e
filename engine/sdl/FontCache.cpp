#include "engine/sdl/FontCache.h"

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/sdl/TextureHandle.h"
#include "engine/sdl/internal/TextureHandleImpl.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace engine {

struct FontCache::Impl {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::map<std::string, bool> reported;
    bool started = false;

    /// The font `pixelSize` pixels high with an outline of `outlinePixels` (0 for none);
    /// null (logged once per file) when it cannot be opened.
    TTF_Font* getFont(const std::string& path, int pixelSize, int outlinePixels);
    /// One pass of `text` in `font` and `color`; null on failure.
    static SDL_Surface* renderPass(TTF_Font* font, const std::string& text, const Color4B& color,
                                   unsigned int wrapPixels, TextStyle::Alignment alignment);
};

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

namespace {

int wrappedAlignOf(TextStyle::Alignment alignment) {
    switch (alignment) {
    case TextStyle::Alignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextStyle::Alignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

FontCache::FontCache() : m_impl(std::make_unique<Impl>()) {}

FontCache::~FontCache() {
    clear();
}

bool FontCache::canOpen(const std::string& path, int pixelSize) {
    return m_impl->getFont(path, pixelSize, 0) != nullptr;
}

SDL_Surface* FontCache::Impl::renderPass(TTF_Font* font, const std::string& text,
                                         const Color4B& color, unsigned int wrapPixels,
                                         TextStyle::Alignment alignment) {
    TTF_SetFontWrappedAlign(font, wrappedAlignOf(alignment));
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    // Wrapped rendering also honours line breaks when no width is given (wrap 0).
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), sdlColor, wrapPixels);
}

std::unique_ptr<TextureHandle> FontCache::renderText(const std::string& path,
                                                     const std::string& text,
                                                     const TextStyle& style) {
    TTF_Font* font = m_impl->getFont(path, style.pixelSize, 0);
    SDL_Surface* fill = font != nullptr ? Impl::renderPass(font, text, style.color,
                                                           style.wrapPixels, style.alignment)
                                        : nullptr;
    if (fill == nullptr) {
        return nullptr;
    }
    SDL_Surface* result = fill;
    const int outline = style.outlinePixels;
    if (outline > 0) {
        TTF_Font* outlined = m_impl->getFont(path, style.pixelSize, outline);
        const unsigned int wrap = style.wrapPixels > 0 ? style.wrapPixels + 2 * outline : 0;
        SDL_Surface* rim =
            outlined != nullptr
                ? Impl::renderPass(outlined, text, style.outlineColor, wrap, style.alignment)
                : nullptr;
        if (rim != nullptr) {
            // The outline glyphs are the fill glyphs grown by `outline` on every side: the
            // fill goes on top, `outline` pixels in.
            SDL_Rect at{outline, outline, fill->w, fill->h};
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(fill, nullptr, rim, &at);
            SDL_FreeSurface(fill);
            result = rim;
        }
    }
    std::unique_ptr<TextureHandle> picture = TextureHandle::Impl::fromSurface(result);
    SDL_FreeSurface(result);
    return picture;
}

TTF_Font* FontCache::Impl::getFont(const std::string& path, int pixelSize, int outlinePixels) {
    const auto key = std::make_tuple(path, pixelSize, outlinePixels);
    auto it = fonts.find(key);
    if (it != fonts.end()) {
        return it->second;
    }
    if (!started) {
        if (TTF_Init() != 0) {
            logError("FontCache: cannot start SDL_ttf: %s", TTF_GetError());
            return nullptr;
        }
        started = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        if (!reported[path]) {
            reported[path] = true;
            // SDL_ttf says only "Couldn't open" for a file that is there, when it was the
            // system that refused (too many files open): an open of our own tells which.
            BoundedFile probe;
            const bool opens = probe.open(path, SIZE_MAX) == FileReadStatus::Ok;
            logWarning("FontCache: cannot open font \"%s\": %s", path.c_str(),
                       opens ? TTF_GetError() : probe.getProblem().c_str());
        }
        return nullptr;
    }
    if (outlinePixels > 0) {
        TTF_SetFontOutline(font, outlinePixels);
    }
    fonts[key] = font;
    return font;
}

void FontCache::clear() {
    for (auto& entry : m_impl->fonts) {
        TTF_CloseFont(entry.second);
    }
    m_impl->fonts.clear();
    m_impl->reported.clear();
    if (m_impl->started) {
        TTF_Quit();
        m_impl->started = false;
    }
}

}  // namespace engine
