#include "engine/base/Assert.h"

#include "engine/scene/Node.h"
#include "support/Emulation.h"

#include <gtest/gtest.h>

namespace {

// Left to the default handler, a failed assert says where it stands, what was wrong and
// what to fix, then stops the program.
TEST(AssertDeathTest, AFailedAssertSaysWhatToFixAndStops) {
    if (!engine::kAssertsEnabled) {
        GTEST_SKIP() << "this build leaves asserts out";
    }
    // A fresh run of this program is the safest child; an emulator (a cross build's tests)
    // cannot start one, so there the child is a fork of this process instead.
    GTEST_FLAG_SET(death_test_style, testsupport::testEmulator() ? "fast" : "threadsafe");
    EXPECT_DEATH(
        {
            engine::Node* parent = engine::Node::create();
            parent->addChild(nullptr, 0, 0);
        },
        "Node\\.cpp:[0-9]+: assert failed: child != nullptr\n"
        "  Node::addChild: the child is null; pass a node to add");
}

}  // namespace
