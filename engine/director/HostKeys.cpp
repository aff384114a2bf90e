#include "engine/director/HostKeys.h"

namespace engine {
namespace host_keys {

std::vector<HostKey> desktop() {
    return {
        {KeyCode::Q, bitOf(KeyModifier::Ctrl), HostAction::Quit},
        {KeyCode::F11, 0, HostAction::ToggleFullscreen},
        {KeyCode::P, 0, HostAction::TogglePause},
        {KeyCode::ButtonStart, 0, HostAction::TogglePause},
    };
}

const HostKey* find(const std::vector<HostKey>& table, KeyCode key, unsigned modifiers) {
    // Shift changes no host key: Ctrl+Shift+Q still quits, as a capital P still pauses.
    const unsigned looked =
        modifiers & (bitOf(KeyModifier::Ctrl) | bitOf(KeyModifier::Alt) | bitOf(KeyModifier::Gui));
    for (const HostKey& row : table) {
        if (row.key == key && row.modifiers == looked && (!row.onlyWhile || row.onlyWhile())) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace host_keys
}  // namespace engine
