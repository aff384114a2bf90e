#pragma once

#include "engine/base/Color.h"

#include <memory>
#include <string>

namespace engine {

class TextureHandle;

/// How a line of text is laid out and coloured, in pixels.
struct TextStyle {
    enum class Alignment { Left, Center, Right };

    /// Font height in pixels.
    int pixelSize = 0;
    /// Letter fill colour.
    Color4B color = Color4B::WHITE;
    /// Width of an outline round the letters in pixels (0 for none), and its colour.
    int outlinePixels = 0;
    Color4B outlineColor = Color4B::BLACK;
    /// Lines wrap at this width in pixels (outline not counted); 0 only breaks at '\n'.
    unsigned int wrapPixels = 0;
    /// How lines sit against each other when there are several.
    Alignment alignment = Alignment::Left;
};

/// TrueType fonts, opened once per (file, pixel size, outline) and shared by every label
/// that uses them, and text drawn with them. Starts SDL_ttf on first use. Main thread only.
///
/// Implements: UTF-8 text in one font and colour, blended (anti-aliased) onto transparent
/// pixels; line breaks and wrapping at a width; left, centred or right lines; an outline
/// round the letters in a second colour.
/// Does not: shaping beyond the font's own (no bidirectional text, no fallback fonts), bold
/// or italic styles, kerning control, text on a path. A font that cannot be opened is
/// logged once.
class FontCache {
public:
    static FontCache& getInstance();

    /// True when the font at full path `path` opens at `pixelSize` pixels.
    bool canOpen(const std::string& path, int pixelSize);
    /// `text` (UTF-8) drawn in the font at full path `path` and `style`, as a picture the
    /// size of the text (outline included); null when it cannot be, with the reason in
    /// backendError().
    std::unique_ptr<TextureHandle> renderText(const std::string& path, const std::string& text,
                                              const TextStyle& style);
    /// Closes every font.
    void clear();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache();
    ~FontCache();

    /// The open fonts and SDL_ttf's state (FontCache.cpp).
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
