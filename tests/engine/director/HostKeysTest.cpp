// The desktop's host keys as a table: which key with which modifiers is the host's.

#include "engine/director/HostKeys.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;

namespace {

constexpr unsigned kShift = bitOf(KeyModifier::Shift);
constexpr unsigned kCtrl = bitOf(KeyModifier::Ctrl);
constexpr unsigned kAlt = bitOf(KeyModifier::Alt);
constexpr unsigned kGui = bitOf(KeyModifier::Gui);

TEST(HostKeys, TheDesktopsAreCtrlQF11PAndTheControllersStart) {
    struct Case {
        KeyCode key;
        unsigned modifiers;
        std::optional<HostAction> action;  // empty: the game's key
    };
    const Case cases[] = {
        {KeyCode::Q, kCtrl, HostAction::Quit},
        {KeyCode::Q, kCtrl | kShift, HostAction::Quit},
        {KeyCode::Q, kCtrl | kAlt, std::nullopt},
        {KeyCode::Q, kCtrl | kGui, std::nullopt},
        {KeyCode::Q, 0, std::nullopt},
        {KeyCode::F11, 0, HostAction::ToggleFullscreen},
        {KeyCode::F11, kShift, HostAction::ToggleFullscreen},
        {KeyCode::F11, kAlt, std::nullopt},
        {KeyCode::P, 0, HostAction::TogglePause},
        {KeyCode::P, kCtrl, std::nullopt},
        {KeyCode::ButtonStart, 0, HostAction::TogglePause},
        {KeyCode::Space, 0, std::nullopt},
        {KeyCode::Back, 0, std::nullopt},
    };
    const std::vector<HostKey> desktop = host_keys::desktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + " with " +
                     std::to_string(c.modifiers));
        const HostKey* row = host_keys::find(desktop, c.key, c.modifiers);
        ASSERT_EQ(row != nullptr, c.action.has_value());
        if (row != nullptr) {
            EXPECT_EQ(row->action, *c.action);
        }
    }
}

// A row with a condition is the host's only while the condition holds, asked at each look:
// the back key pauses a game in play and is the game's back key everywhere else.
TEST(HostKeys, ARowWithAConditionHoldsOnlyWhileItSaysSo) {
    bool inPlay = false;
    int asked = 0;
    const std::vector<HostKey> table = {
        {KeyCode::Back, 0, HostAction::TogglePause,
         [&] {
             ++asked;
             return inPlay;
         }},
        {KeyCode::Back, 0, HostAction::Quit},
    };
    const HostKey* row = host_keys::find(table, KeyCode::Back, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->action, HostAction::Quit) << "a row that does not hold is passed over";
    inPlay = true;
    row = host_keys::find(table, KeyCode::Back, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->action, HostAction::TogglePause);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(host_keys::find(table, KeyCode::Back, kCtrl), nullptr);
    EXPECT_EQ(asked, 2) << "the condition is asked only of a row the key matches";
}

TEST(HostKeys, AnEmptyTableKeepsNoKeyForTheHost) {
    EXPECT_EQ(host_keys::find({}, KeyCode::P, 0), nullptr);
}

}  // namespace
