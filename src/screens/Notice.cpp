/*
 * Puts a notice on screen as a toast and remembers its text and frame, so that another notice in
 * the same frame joins it.
 */
#include "screens/Notice.h"

#include "engine/director/Director.h"
#include "engine/ui/Toast.h"
#include "shell/GameParams.h"

namespace {

struct LastNotice {
    std::string text;
    unsigned int frame = 0;
};

LastNotice& last() {
    static LastNotice notice;
    return notice;
}

}  // namespace

void Notice::show(const std::string& text) {
    const unsigned int frame = engine::Director::getInstance()->getTotalFrames();
    engine::Toast* onScreen = engine::Toast::getCurrent();
    std::string shown = text;
    // A press that saves a picture and then fails to open a page says both.
    if (onScreen != nullptr && onScreen->getText() == last().text && last().frame == frame) {
        // "A" then "B" in one frame gives "A", a line break, "B"; the joined text is stored, so a
        // third notice is added below both.
        shown = last().text + "\n" + text;
    }
    engine::ToastStyle style;
    style.fontFile = GameParams::kFontFile;
    engine::Toast::show(shown, style);
    last() = {shown, frame};
}

std::string Notice::getShownText() {
    const engine::Toast* onScreen = engine::Toast::getCurrent();
    return onScreen != nullptr ? onScreen->getText() : std::string();
}
