/*
 * Stateless key tests; Space and ButtonA pass both, so the function a caller asks decides what the
 * key means.
 */
#include "shell/GameKeys.h"

namespace game_keys {

bool jumps(engine::KeyCode key) {
    return key == engine::KeyCode::Space || key == engine::KeyCode::UpArrow ||
           key == engine::KeyCode::ButtonA;
}

bool pressesTheMainButton(engine::KeyCode key) {
    return key == engine::KeyCode::Enter || key == engine::KeyCode::Space ||
           key == engine::KeyCode::ButtonA;
}

}  // namespace game_keys
