#include "host/PauseOverlay.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "shell/GameParams.h"

namespace {

const char* const kFont = GameParams::kFontFile;
// The game's labels: white letters with a warm brown outline.
const engine::Color4B kOutline(190, 138, 44, 255);
const engine::Color4B kVeil(0, 0, 0, 110);

}  // namespace

namespace pause_overlay {

engine::Node* create() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Node* sign = engine::Node::create();
    engine::LayerColor* veil = engine::LayerColor::create(kVeil, visible.width, visible.height);
    // Sizes follow the visible width, so the sign looks the same on every profile.
    engine::Label* title = engine::Label::createWithTTF("Paused", kFont, visible.width * 0.14f);
    engine::Label* hint =
        engine::Label::createWithTTF("P, Esc or Start to go on", kFont, visible.width * 0.05f);
    if (sign == nullptr || veil == nullptr || title == nullptr || hint == nullptr) {
        // The font is there (the asset check saw to it): what failed is its opening, which
        // the font's own line says.
        engine::logWarning(
            "brimble: the pause sign cannot be drawn: its font %s did not open (see the line "
            "above)",
            kFont);
        return nullptr;
    }
    // The veil is the letters' sibling, not their parent: a parent's colour tints its children.
    sign->setPosition(origin.x, origin.y);
    sign->addChild(veil);
    title->enableOutline(kOutline, 3);
    title->setPosition(visible.width / 2, visible.height * 0.55f);
    sign->addChild(title, 1);
    hint->enableOutline(kOutline, 2);
    hint->setPosition(visible.width / 2, visible.height * 0.55f - visible.width * 0.13f);
    sign->addChild(hint, 1);
    return sign;
}

}  // namespace pause_overlay
