// The compose table is skipped only while SDL's video starts, and only when the player has
// chosen none: their own setting is never touched, and nothing is left behind for what the
// game starts later.

#include "engine/sdl/internal/ComposeTableSkip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::ComposeTableSkip;

std::optional<std::string> composeSetting() {
    const char* value = std::getenv(ComposeTableSkip::kVariable);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Puts back whatever the environment had, whatever a case did to it.
class ComposeTableSkipTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = composeSetting(); }
    void TearDown() override {
        if (m_saved) {
            setenv(ComposeTableSkip::kVariable, m_saved->c_str(), 1);
        } else {
            unsetenv(ComposeTableSkip::kVariable);
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(ComposeTableSkipTest, WithoutTheirOwnTheTableIsEmptyWhileAliveAndUnsetAfter) {
    unsetenv(ComposeTableSkip::kVariable);
    {
        const ComposeTableSkip skip;
        EXPECT_TRUE(skip.isSkipping());
        EXPECT_EQ(composeSetting(), std::string(ComposeTableSkip::kEmptyTable));
    }
    EXPECT_EQ(composeSetting(), std::nullopt);
}

TEST_F(ComposeTableSkipTest, ThePlayersOwnTableEvenEmptyIsLeftAlone) {
    for (const char* own : {"their-own.XCompose", ""}) {
        setenv(ComposeTableSkip::kVariable, own, 1);
        {
            const ComposeTableSkip skip;
            EXPECT_FALSE(skip.isSkipping()) << '"' << own << '"';
            EXPECT_EQ(composeSetting(), std::string(own));
        }
        EXPECT_EQ(composeSetting(), std::string(own));
    }
}

}  // namespace
