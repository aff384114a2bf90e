/*
 * Checks that the analytics helper keeps the settings it is given and that its reporting calls do
 * nothing, without a log line, when the process has no Java VM. Both tests share the one helper
 * instance.
 */
#include "services/GoogleAnalyticsHelper.h"

#include "engine/plugin/JavaBridge.h"
#include "services/LogLines.h"

#include <gtest/gtest.h>

using com::vesk::plugin::GoogleAnalyticsHelper;

// The instance is process-wide: the test puts the defaults back so that it can run again.
TEST(GoogleAnalyticsHelper, StartsWithDefaultsAndKeepsWhatIsSet) {
    auto* helper = GoogleAnalyticsHelper::getInstance();
    EXPECT_EQ(helper, GoogleAnalyticsHelper::getInstance());
    EXPECT_EQ(helper->getAppName(), "My App");
    EXPECT_EQ(helper->getAppVersion(), "1.0");
    EXPECT_EQ(helper->getTrackingId(), "");

    helper->setAppName("Brimble");
    helper->setAppVersion("2.5");
    helper->setTrackingId("UA-12345678-1");
    EXPECT_EQ(helper->getAppName(), "Brimble");
    EXPECT_EQ(helper->getAppVersion(), "2.5");
    EXPECT_EQ(helper->getTrackingId(), "UA-12345678-1");

    helper->setAppName("My App");
    helper->setAppVersion("1.0");
    helper->setTrackingId("");
}

TEST(GoogleAnalyticsHelper, WithoutAJavaVmEveryReportIsASilentNoOp) {
    // Everything below holds only without a VM, so the test stops here if one has been set.
    ASSERT_EQ(engine::plugin::JavaBridge::getJavaVM(), nullptr);
    engine::plugin::JavaMethodInfo info;
    EXPECT_FALSE(engine::plugin::JavaBridge::findStaticMethod(
        info, "com/vesk/android/plugin/GoogleAnalyticsHelper", "sSendScreenView",
        "(Ljava/lang/String;)V"));
    // A failed lookup must leave env null as well as return false, so no half-filled result is
    // left behind.
    EXPECT_EQ(info.env, nullptr);

    // The capture starts after the direct lookup above, so the empty log speaks for the helper's
    // calls alone.
    testsupport::LogCapture log;
    auto* helper = GoogleAnalyticsHelper::getInstance();
    helper->init();
    helper->sendScreenView("Home Screen");
    helper->sendEvent("General", "App Became Active", "Login", 0);
    helper->startSession("start");
    helper->endSession("end");
    helper->sendUserTimings(1, "a", 2, "b", "c");
    helper->signInWithUser("a", "b", "c", 4);
    EXPECT_TRUE(log.lines().empty());
}
