#pragma once

#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// A TrueType text label drawn by the backend (FontCache). Font size and outline width are in
/// design points; the text is rendered at the content scale factor so it stays sharp. The content
/// size is the rendered text's (outline included), or the dimensions when they are set;
/// the text then sits in that box by its alignments and wraps at its width. Anchor
/// (0.5, 0.5). The node's colour tints the whole label; the text colour fills the letters.
class Label : public Node, public LabelProtocol {
public:
    /// A label of `text` in font file `fontFile` (through the search paths) at `fontSize`
    /// points. `dimensions` 0 × 0 means no limit. Null (logged) if the font cannot load.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    ~Label() override;

    /// Initialiser of createWithTTF(); false if the font cannot load.
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment,
                             TextVAlignment vAlignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_text; }

    /// Draws an outline of `outlineSize` points (at least 1) in `outlineColor` round the letters.
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    /// Removes the outline.
    void disableOutline();
    int getOutlineSize() const { return m_outlineSize; }
    const Color4B& getOutlineColor() const { return m_outlineColor; }

    /// The letters' fill colour (white by default).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    /// Box of the text in points; 0 for a side means no limit on it.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }

    /// Font size in points.
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontFile() const { return m_fontFile; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Label() = default;

private:
    /// Renders the text again and sets the content size (text, font or layout changed).
    void updateTexture();

    std::string m_text;
    std::string m_fontFile;
    std::string m_fontPath;
    float m_fontSize = 0.0f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    Color4B m_textColor = Color4B::WHITE;
    Color4B m_outlineColor = Color4B::BLACK;
    int m_outlineSize = 0;

    Texture2D* m_rendered = nullptr;
    Size m_textSize;
    float m_renderedScale = 0.0f;
};

}  // namespace engine
