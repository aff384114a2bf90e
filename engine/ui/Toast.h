#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Label;

/// How a Toast looks and how long it stays; sizes in design points.
struct ToastStyle {
    /// TrueType font, through the search paths.
    std::string fontFile;
    /// Letter size; 0 takes 4.2 % of the visible width, so a notice reads alike on every
    /// screen shape and profile.
    float fontSize = 0.0f;
    Color4B textColor = Color4B::WHITE;
    Color4B backgroundColor{28, 28, 36, 215};
    /// Seconds fully shown (typically 3), then seconds of fading out.
    float shownSeconds = 3.0f;
    float fadeSeconds = 0.5f;
    /// Height of the band's lower edge above the visible area's bottom, as a part of the
    /// visible height (0.025: low, where a phone shows its notices and the game's buttons
    /// leave room for a banner).
    float bottomFraction = 0.025f;
};

/// A short notice over whatever runs: a line or a few of text on a dark band near the bottom
/// of the screen, shown for a few seconds, then faded out and gone. One at a time: a new
/// notice replaces the one on screen at once. It is the Director's notification node, drawn
/// over every scene and kept across scene changes; it takes no touches. The text is the
/// caller's. Main thread only.
class Toast : public Node {
public:
    /// Shows `text` now in `style`, replacing any notice on screen, and logs it. Null (with a
    /// warning) when it cannot be drawn: no view, or the font cannot load.
    static Toast* show(const std::string& text, const ToastStyle& style);
    /// The notice on screen, or null.
    static Toast* getCurrent();
    /// Takes the notice on screen away at once, if there is one.
    static void dismiss();

    const std::string& getText() const { return m_text; }
    /// The band behind the text, in the toast's coordinates (its lower-left corner at the
    /// toast's position).
    Size getBandSize() const { return getContentSize(); }

protected:
    Toast() = default;

private:
    bool build(const std::string& text, const ToastStyle& style);

    std::string m_text;
};

}  // namespace engine
