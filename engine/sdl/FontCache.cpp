#include "engine/sdl/FontCache.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    clear();
}

TTF_Font* FontCache::getFont(const std::string& path, int pixelSize, int outlinePixels) {
    const auto key = std::make_tuple(path, pixelSize, outlinePixels);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        return it->second;
    }
    if (!m_started) {
        if (TTF_Init() != 0) {
            log("FontCache: cannot start SDL_ttf: %s", TTF_GetError());
            return nullptr;
        }
        m_started = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        if (!m_reported[path]) {
            m_reported[path] = true;
            log("FontCache: cannot open font \"%s\": %s", path.c_str(), TTF_GetError());
        }
        return nullptr;
    }
    if (outlinePixels > 0) {
        TTF_SetFontOutline(font, outlinePixels);
    }
    m_fonts[key] = font;
    return font;
}

void FontCache::clear() {
    for (auto& entry : m_fonts) {
        TTF_CloseFont(entry.second);
    }
    m_fonts.clear();
    m_reported.clear();
    if (m_started) {
        TTF_Quit();
        m_started = false;
    }
}

}  // namespace engine
