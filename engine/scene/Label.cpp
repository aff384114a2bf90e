/*
 * Renders a string to a texture through FontCache and draws it within a box. The setters store
 * their value and call updateTexture(), which replaces the texture and sets the content size;
 * draw() then places the texture by the alignments. Layout is kept in points and turned into
 * pixels only for rendering. m_renderedScale records the scale used, so that draw() can render
 * again once the content scale has changed.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Texture2D.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

float contentScale() {
    Director* director = Director::getInstanceIfAlive();
    return director != nullptr ? director->getContentScaleFactor() : 1.0f;
}

// Aligns the lines with one another inside the texture; draw() aligns the texture as a whole
// within the box.
TextStyle::Alignment lineAlignmentOf(TextHAlignment alignment) {
    switch (alignment) {
    case TextHAlignment::Center:
        return TextStyle::Alignment::Center;
    case TextHAlignment::Right:
        return TextStyle::Alignment::Right;
    default:
        return TextStyle::Alignment::Left;
    }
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
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(fontSize > 0.0f) || fontSize > 1000.0f) {
        logWarning("Label: font size %g is out of range (above 0, up to 1000 points)", fontSize);
        return false;
    }
    m_fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (m_fontPath.empty()) {
        logWarning("Label: font \"%s\" not found in the search paths", fontFile.c_str());
        return false;
    }
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    // Tries the same pixel size that updateTexture() will ask for: 24 points at scale 1.5 is 36
    // pixels.
    if (!FontCache::getInstance().canOpen(
            m_fontPath, std::max(1, static_cast<int>(std::lround(fontSize * contentScale()))))) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_text = text;
    // A negative side becomes 0, which means no limit.
    m_dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Must come after the fields above, since it reads them all.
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
    // At least 1, because a stored 0 means no outline.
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

// If rendering fails or the text is empty, the label is left with no texture and a zero text size,
// and its content size is whatever the dimensions give.
void Label::updateTexture() {
    if (m_fontPath.empty()) {
        return;
    }
    if (m_rendered != nullptr) {
        m_rendered->release();
        m_rendered = nullptr;
    }
    const float scale = contentScale();
    // Stored before rendering is tried, so a text that cannot be rendered is not tried again at
    // each draw() at the same scale.
    m_renderedScale = scale;
    m_textSize = Size::ZERO;
    // Rendered at the content scale: one texture pixel per screen pixel, sharp text.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
    // A wanted outline keeps at least one pixel: 1 point at scale 0.3 would otherwise round to 0
    // and vanish.
    const int outline =
        m_outlineSize > 0 ? std::max(1, static_cast<int>(std::lround(m_outlineSize * scale))) : 0;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.color = m_textColor;
    style.outlinePixels = outline;
    style.outlineColor = m_outlineColor;
    // The outline takes room on both sides of the text, so it comes off the wrap width twice. A
    // width of 200 at scale 1.5 with a 3-pixel outline wraps at 300 - 6 = 294. The least is 1,
    // because 0 stands for no wrapping.
    style.wrapPixels = m_dimensions.width > 0.0f
                           ? static_cast<unsigned int>(std::max(
                                 1L, std::lround(m_dimensions.width * scale) - 2L * outline))
                           : 0;
    style.alignment = lineAlignmentOf(m_hAlignment);
    std::unique_ptr<TextureHandle> text;
    if (!m_text.empty()) {
        text = FontCache::getInstance().renderText(m_fontPath, m_text, style);
        if (text == nullptr) {
            logWarning("Label: cannot render \"%s\": %s", m_text.c_str(), backendError());
        }
    }
    if (text != nullptr) {
        // The text measures its pixels at the content scale; it need hold no more than the
        // screen shows of it, shrunk once.
        if (Director* director = Director::getInstanceIfAlive()) {
            PictureFit fit;
            fit.heldPerMeasured = director->getPictureHoldScale();
            text->fit(fit);
        }
        // Taken before `text` is moved away below. Dividing by the scale returns to points: 300
        // pixels at 1.5 measure 200.
        const Size textSize(text->getPixelsWide() / scale, text->getPixelsHigh() / scale);
        auto* texture = new Texture2D();
        if (texture->initWithHandle(std::move(text))) {
            // Keeps the reference that `new` gave; the next updateTexture() or the destructor
            // releases it.
            m_rendered = texture;
            m_textSize = textSize;
            texture->setContentSizeInPoints(m_textSize);
        } else {
            texture->release();
        }
    }
    // Each side is replaced on its own: a text of 180 × 40 with dimensions 200 × 0 gives a content
    // size of 200 × 40.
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
    // Comes before the box is read, as rendering again may change the content size.
    if (m_renderedScale != contentScale()) {
        updateTexture();
    }
    if (m_rendered == nullptr) {
        return;
    }
    const Color3B color = getDisplayedColor();
    const Color4B tint(color, getDisplayedOpacity());
    const Size& box = getContentSize();
    // In a box 200 wide, a text 120 wide starts at 0 for left, 40 for centre and 80 for right.
    float x = 0.0f;
    if (m_hAlignment == TextHAlignment::Center) {
        x = (box.width - m_textSize.width) * 0.5f;
    } else if (m_hAlignment == TextHAlignment::Right) {
        x = box.width - m_textSize.width;
    }
    // y is the text's lower edge, measured up from the bottom of the box. In a box 100 high, a
    // text 40 high sits at 60 for top, 30 for centre and 0 for bottom. A text taller than the box
    // gets a negative y at the top alignment, so its last lines are the ones cut.
    float y = box.height - m_textSize.height;
    if (m_vAlignment == TextVAlignment::Center) {
        y = (box.height - m_textSize.height) * 0.5f;
    } else if (m_vAlignment == TextVAlignment::Bottom) {
        y = 0.0f;
    }
    // The source is in texture pixels and the target in points, so the drawing scales one to the
    // other.
    const Rect source(0.0f, 0.0f, static_cast<float>(m_rendered->getPixelsWide()),
                      static_cast<float>(m_rendered->getPixelsHigh()));
    const Rect local(x, y, m_textSize.width, m_textSize.height);
    // Without dimensions the box is exactly the text's size, so there is nothing to clip.
    if (m_dimensions.width > 0.0f || m_dimensions.height > 0.0f) {
        // Text taller than its box is cut at the box, as the box is all it may cover.
        renderer.pushClipRect(transform.apply(Rect(Vec2::ZERO, box)));
        renderer.drawTexture(m_rendered->getHandle(), source, local, transform, tint);
        renderer.popClipRect();
    } else {
        renderer.drawTexture(m_rendered->getHandle(), source, local, transform, tint);
    }
}

}  // namespace engine
