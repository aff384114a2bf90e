#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Texture2D.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float contentScale() {
    Director* director = Director::getInstanceIfAlive();
    return director != nullptr ? director->getContentScaleFactor() : 1.0f;
}

int wrappedAlignOf(TextHAlignment alignment) {
    switch (alignment) {
    case TextHAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

SDL_Surface* renderText(TTF_Font* font, const std::string& text, const Color4B& color,
                        Uint32 wrapPixels, TextHAlignment alignment) {
    TTF_SetFontWrappedAlign(font, wrappedAlignOf(alignment));
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    // Wrapped rendering also honours line breaks when no width is given (wrap 0).
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), sdlColor, wrapPixels);
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label();
    return autoreleasedIfInitialised(
        label, label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

Label::~Label() {
    if (m_rendered != nullptr) {
        m_rendered->release();
    }
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    if (!(fontSize > 0.0f) || fontSize > 1000.0f) {
        log("Label: font size %g is out of range (above 0, up to 1000 points)", fontSize);
        return false;
    }
    m_fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (m_fontPath.empty()) {
        log("Label: font \"%s\" not found in the search paths", fontFile.c_str());
        return false;
    }
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    if (FontCache::getInstance().getFont(
            m_fontPath, std::max(1, static_cast<int>(std::lround(fontSize * contentScale()))), 0) ==
        nullptr) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_text = text;
    m_dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateTexture();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    updateTexture();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    m_outlineColor = outlineColor;
    m_outlineSize = std::max(1, outlineSize);
    updateTexture();
}

void Label::disableOutline() {
    m_outlineSize = 0;
    updateTexture();
}

void Label::setTextColor(const Color4B& color) {
    m_textColor = color;
    updateTexture();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    m_hAlignment = hAlignment;
    updateTexture();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateTexture();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, m_vAlignment);
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    setAlignment(m_hAlignment, vAlignment);
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateTexture();
}

void Label::updateTexture() {
    if (m_fontPath.empty()) {
        return;
    }
    if (m_rendered != nullptr) {
        m_rendered->release();
        m_rendered = nullptr;
    }
    const float scale = contentScale();
    m_renderedScale = scale;
    m_textSize = Size::ZERO;
    // Rendered at the content scale: one texture pixel per screen pixel, sharp text.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
    const int outline =
        m_outlineSize > 0 ? std::max(1, static_cast<int>(std::lround(m_outlineSize * scale))) : 0;
    const Uint32 wrap = m_dimensions.width > 0.0f
                            ? static_cast<Uint32>(std::max(
                                  1L, std::lround(m_dimensions.width * scale) - 2L * outline))
                            : 0;
    SDL_Surface* result = nullptr;
    if (!m_text.empty()) {
        TTF_Font* font = FontCache::getInstance().getFont(m_fontPath, pixelSize, 0);
        SDL_Surface* fill =
            font != nullptr ? renderText(font, m_text, m_textColor, wrap, m_hAlignment) : nullptr;
        if (fill == nullptr) {
            log("Label: cannot render \"%s\": %s", m_text.c_str(), TTF_GetError());
        } else if (outline > 0) {
            TTF_Font* outlined = FontCache::getInstance().getFont(m_fontPath, pixelSize, outline);
            SDL_Surface* rim = outlined != nullptr
                                   ? renderText(outlined, m_text, m_outlineColor,
                                                wrap > 0 ? wrap + 2 * outline : 0, m_hAlignment)
                                   : nullptr;
            if (rim != nullptr) {
                // The outline glyphs are the fill glyphs grown by `outline` on every side:
                // the fill goes on top, `outline` pixels in.
                SDL_Rect at{outline, outline, fill->w, fill->h};
                SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(fill, nullptr, rim, &at);
                SDL_FreeSurface(fill);
                result = rim;
            } else {
                result = fill;
            }
        } else {
            result = fill;
        }
    }
    if (result != nullptr) {
        auto* texture = new Texture2D();
        if (texture->initWithSurface(result)) {
            m_rendered = texture;
            m_textSize = Size(result->w / scale, result->h / scale);
            texture->setContentSizeInPoints(m_textSize);
        } else {
            texture->release();
        }
        SDL_FreeSurface(result);
    }
    Size content = m_textSize;
    if (m_dimensions.width > 0.0f) {
        content.width = m_dimensions.width;
    }
    if (m_dimensions.height > 0.0f) {
        content.height = m_dimensions.height;
    }
    setContentSize(content);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_renderedScale != contentScale()) {
        updateTexture();
    }
    if (m_rendered == nullptr) {
        return;
    }
    const Color3B color = getDisplayedColor();
    const Color4B tint(color, getDisplayedOpacity());
    const Size& box = getContentSize();
    float x = 0.0f;
    if (m_hAlignment == TextHAlignment::Center) {
        x = (box.width - m_textSize.width) * 0.5f;
    } else if (m_hAlignment == TextHAlignment::Right) {
        x = box.width - m_textSize.width;
    }
    float y = box.height - m_textSize.height;
    if (m_vAlignment == TextVAlignment::Center) {
        y = (box.height - m_textSize.height) * 0.5f;
    } else if (m_vAlignment == TextVAlignment::Bottom) {
        y = 0.0f;
    }
    const Rect source(0.0f, 0.0f, static_cast<float>(m_rendered->getPixelsWide()),
                      static_cast<float>(m_rendered->getPixelsHigh()));
    const Rect local(x, y, m_textSize.width, m_textSize.height);
    if (m_dimensions.width > 0.0f || m_dimensions.height > 0.0f) {
        // Text taller than its box is cut at the box, as the box is all it may cover.
        renderer.pushClipRect(transform.apply(Rect(Vec2::ZERO, box)));
        renderer.drawTexture(m_rendered, source, local, transform, tint);
        renderer.popClipRect();
    } else {
        renderer.drawTexture(m_rendered, source, local, transform, tint);
    }
}

}  // namespace engine
