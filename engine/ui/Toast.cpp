/*
 * Builds a text label on a coloured band and installs it as the Director's notification node. The
 * new notice is complete before it takes that place, so a failed one leaves the current notice
 * alone. An action sequence started while building waits, fades out and then empties the place
 * again.
 */
#include "engine/ui/Toast.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kFontPart = 0.042f;    // of the visible width
constexpr float kLinePart = 0.84f;     // the widest line, of the visible width
constexpr float kPaddingPart = 0.45f;  // of the letter size, round the text
// Keeps a tiny style size, or a visible width of zero, from asking for letters smaller than this.
constexpr float kLeastFontSize = 1.0f;

}  // namespace

Toast* Toast::show(const std::string& text, const ToastStyle& style) {
    log("notice: %s", text.c_str());
    Director* director = Director::getInstance();
    if (director->getView() == nullptr) {
        logWarning("Toast: no view to show \"%s\" on", text.c_str());
        return nullptr;
    }
    auto* toast = new Toast();
    if (!toast->init() || !toast->build(text, style)) {
        // Not yet autoreleased or given to the Director, so it is deleted directly.
        delete toast;
        logWarning("Toast: cannot draw \"%s\" (font \"%s\")", text.c_str(), style.fontFile.c_str());
        return nullptr;
    }
    toast->autorelease();
    director->setNotificationNode(toast);
    return toast;
}

// Asks for the Director only if it exists, so a query never creates one. The cast gives null when
// another kind of node holds the place, which also keeps dismiss() from removing that node.
Toast* Toast::getCurrent() {
    Director* director = Director::getInstanceIfAlive();
    return director != nullptr ? dynamic_cast<Toast*>(director->getNotificationNode()) : nullptr;
}

void Toast::dismiss() {
    if (getCurrent() != nullptr) {
        Director::getInstance()->setNotificationNode(nullptr);
    }
}

bool Toast::build(const std::string& text, const ToastStyle& style) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // A visible width of 640 gives letters of 26.88 when the style sets no size.
    const float fontSize = std::max(
        kLeastFontSize, style.fontSize > 0.0f ? style.fontSize : visible.width * kFontPart);
    Label* label = Label::createWithTTF(text, style.fontFile, fontSize);
    if (label == nullptr) {
        return false;
    }
    const float widest = visible.width * kLinePart;
    if (label->getContentSize().width > widest) {
        // Wrapped at the widest line, each line centred.
        label->setDimensions(widest, 0.0f);
        label->setHorizontalAlignment(TextHAlignment::Center);
    }
    label->setTextColor(style.textColor);
    const float padding = fontSize * kPaddingPart;
    // Read after any wrapping, which changes the label's size.
    const Size textSize = label->getContentSize();
    // Large letters can push the padded text past the screen: at width 640 and size 120, a 537.6
    // line plus 2 x 54 makes 645.6, cut to 640.
    const Size band(std::min(visible.width, textSize.width + 2.0f * padding),
                    textSize.height + 2.0f * padding);
    LayerColor* background = LayerColor::create(style.backgroundColor, band.width, band.height);
    if (background == nullptr) {
        return false;
    }
    m_text = text;
    setContentSize(band);
    // The band's lower-left corner, where the style asks, inside the visible area.
    setPosition(origin.x + (visible.width - band.width) / 2.0f,
                origin.y + visible.height * style.bottomFraction);
    addChild(background);
    label->setPosition(band.width / 2.0f, band.height / 2.0f);
    addChild(label, 1);
    runAction(Sequence::create(DelayTime::create(style.shownSeconds),
                               FadeOut::create(style.fadeSeconds), CallFunc::create([this] {
                                   // A newer notice may have taken the place by now; only the one
                                   // still shown may clear it.
                                   if (getCurrent() == this) {
                                       Director::getInstance()->setNotificationNode(nullptr);
                                   }
                               }),
                               nullptr));
    return true;
}

}  // namespace engine
