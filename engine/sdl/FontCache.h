#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Open TrueType fonts, one per (file, pixel size, outline): labels of the same font share
/// one. Starts SDL_ttf on first use. Main thread only.
class FontCache {
public:
    static FontCache& getInstance();

    /// The font at full path `path`, `pixelSize` pixels high, with an outline of
    /// `outlinePixels` (0 for none); null (logged once) when it cannot be opened.
    TTF_Font* getFont(const std::string& path, int pixelSize, int outlinePixels);
    /// Closes every font.
    void clear();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache() = default;
    ~FontCache();

    std::map<std::tuple<std::string, int, int>, TTF_Font*> m_fonts;
    std::map<std::string, bool> m_reported;
    bool m_started = false;
};

}  // namespace engine
