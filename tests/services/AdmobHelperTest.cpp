/*
 * Drives the ad helper through a real plug-in object, then checks the plug-in and the plug-in
 * manager on their own. A show or hide is recorded by the plug-in at once, while its answer waits
 * in the main thread queue until a test drains it; only then does the helper's listener mark the
 * ad as shown. The helper, the manager and the queue are shared by the whole process, so state
 * left by one test can reach the next unless the set-up clears it.
 */
#include "services/AdmobHelper.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/plugin/AdsAdmob.h"
#include "engine/plugin/PluginManager.h"
#include "services/LogLines.h"

#include <gtest/gtest.h>

using engine::plugin::AdsAdmob;
using engine::plugin::AdsInfo;
using engine::plugin::PluginManager;
using Kind = AdsAdmob::Request::Kind;

namespace {

const AdsInfo kSettings{{"AdmobType", "1"}, {"AdmobSizeEnum", "6"}};

// The helper's rules are about answers, whatever they draw: the plug-in's placeholder
// answers a show as an ad network with an ad to show would.
class AdmobHelperTest : public ::testing::Test {
protected:
    // The order matters: old answers are drained first because they could set the shown mark, the
    // hide then clears that mark, and the request list is emptied last because the hide is
    // recorded too.
    void SetUp() override {
        AdsAdmob::setPlaceholderBanner(true);
        m_helper->initialize("ca-app-pub-0000000000000000/1111111111");
        m_ads = dynamic_cast<AdsAdmob*>(PluginManager::getInstance()->loadPlugin("AdsAdmob"));
        ASSERT_NE(m_ads, nullptr);
        deliver();
        m_helper->hideAds();
        m_ads->clearRequests();
    }

    // The switch is static, so left on it would also change the plug-in test below, which expects
    // a network error for every show.
    void TearDown() override { AdsAdmob::setPlaceholderBanner(false); }

    static void deliver() { engine::MainThreadQueue::getInstance().drain(); }

    // Keeps the order of the requests, so one comparison checks both their number and their
    // sequence.
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& r : m_ads->getRequests())
            out.push_back(r.kind);
        return out;
    }

    AdmobHelper* m_helper = AdmobHelper::getInstance();
    AdsAdmob* m_ads = nullptr;
};

// Keeps the codes in order of arrival, so a test can tell a dropped answer from a late one.
class RecordingAdsListener : public engine::plugin::AdsListener {
public:
    void onAdsResult(int code, const char*) override { codes.push_back(code); }
    void onPlayerGetPoints(engine::plugin::ProtocolAds*, int) override {}
    std::vector<int> codes;
};

}  // namespace

TEST_F(AdmobHelperTest, InitializeGivesThePlugInTheUnitIdItsListenerAndDebugMode) {
    EXPECT_EQ(m_ads->getDeveloperInfo(),
              (AdsInfo{{"AdmobID", "ca-app-pub-0000000000000000/1111111111"}}));
    EXPECT_TRUE(m_ads->isDebugMode());
    EXPECT_NE(m_ads->getAdsListener(), nullptr);
}

TEST_F(AdmobHelperTest, AnAnsweredShowIsNotSentAgain) {
    m_helper->showAds(4);
    EXPECT_FALSE(m_helper->isAdShowed());  // the listener marks it, not the request
    deliver();
    EXPECT_TRUE(m_helper->isAdShowed());
    m_helper->showAds(4);

    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Show});
    EXPECT_EQ(m_ads->getRequests()[0].info, kSettings);
    EXPECT_EQ(m_ads->getRequests()[0].position, 4);
    EXPECT_TRUE(m_ads->isBannerVisible());
    EXPECT_EQ(m_ads->getBannerPosition(), 4);
}

TEST_F(AdmobHelperTest, AShowBeforeAnyAnswerIsSentAgain) {
    m_helper->showAds(4);
    m_helper->showAds(4);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Show, Kind::Show}));
}

TEST_F(AdmobHelperTest, EveryAnswerMarksTheAdShownAndOnlyNetworkOrUnknownErrorsHideIt) {
    const struct {
        int code;
        bool hides;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, true}};
    for (const auto& c : cases) {
        // The previous round's answer left the ad marked as shown, and without this hide the next
        // show would not be sent.
        m_helper->hideAds();
        m_ads->clearRequests();
        testsupport::LogCapture log;
        // Sets the answer that the next show will get, so it has to come before showAds().
        m_ads->queueShowResult(c.code, "no fill");
        m_helper->showAds(4);
        deliver();

        const std::vector<Kind> expected =
            c.hides ? std::vector<Kind>{Kind::Show, Kind::Hide} : std::vector<Kind>{Kind::Show};
        EXPECT_EQ(kinds(), expected) << "code " << c.code;
        // Holds for 5 and 6 too: the hide that follows an error does not clear the mark, unlike a
        // call to hideAds().
        EXPECT_TRUE(m_helper->isAdShowed()) << "code " << c.code;
        EXPECT_TRUE(
            hasLine(log, "OnAdsResult, code : " + std::to_string(c.code) + ", msg : no fill"));
        if (c.hides) {
            EXPECT_EQ(m_ads->getRequests()[1].info, kSettings);
        }
    }
}

TEST_F(AdmobHelperTest, AfterAnErrorShowsWaitForTheNextHide) {
    m_ads->queueShowResult(5, "network down");
    m_helper->showAds(4);
    deliver();
    EXPECT_FALSE(m_ads->isBannerVisible());  // an error draws no banner
    m_helper->showAds(4);                    // ignored: the error counted as shown
    m_helper->hideAds();
    m_helper->showAds(4);
    // The first Hide comes from the error's answer and the second from hideAds(), which lets the
    // last show through; the ignored show leaves no entry.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Show, Kind::Hide, Kind::Hide, Kind::Show}));
}

TEST_F(AdmobHelperTest, HideIsSentEvenWhenNothingIsShown) {
    m_helper->hideAds();
    m_helper->hideAds();
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Hide, Kind::Hide}));
    EXPECT_EQ(m_ads->getRequests()[1].info, kSettings);
    EXPECT_FALSE(m_helper->isAdShowed());
}

TEST_F(AdmobHelperTest, EarnedPointsAreLoggedAndSpent) {
    testsupport::LogCapture log;
    m_ads->reportPlayerPoints(7);
    deliver();
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::SpendPoints});
    EXPECT_EQ(m_ads->getRequests()[0].points, 7);
    EXPECT_TRUE(hasLine(log, "Player get points : 7"));
}

TEST_F(AdmobHelperTest, AnAnswerAfterASecondInitializeReachesTheNewListener) {
    m_helper->showAds(4);
    m_helper->initialize("ca-app-pub-0000000000000000/2222222222");  // frees the first listener
    // The answer was queued under the first listener, so the listener has to be looked up on
    // delivery; a pointer kept from the time of the show would dangle here.
    deliver();
    EXPECT_TRUE(m_helper->isAdShowed());
    EXPECT_EQ(m_ads->getDeveloperInfo().at("AdmobID"), "ca-app-pub-0000000000000000/2222222222");
}

TEST(AdsAdmob, AnswersOfAnUnloadedPlugInAreDropped) {
    auto* manager = PluginManager::getInstance();
    // A name of its own lets this test unload the plug-in without taking away the "AdsAdmob" one
    // that the helper uses.
    manager->registerPlugin("AdsAdmobSpare", [] { return std::make_unique<AdsAdmob>(); });
    auto* ads = dynamic_cast<AdsAdmob*>(manager->loadPlugin("AdsAdmobSpare"));
    ASSERT_NE(ads, nullptr);
    RecordingAdsListener listener;
    ads->setAdsListener(&listener);
    ads->showAds({}, 4);
    ads->showAds({}, 4);
    engine::MainThreadQueue::getInstance().drain();
    // Where no ad network answers, every show is told so.
    EXPECT_EQ(listener.codes, (std::vector<int>{engine::plugin::kAdsNetworkError,
                                                engine::plugin::kAdsNetworkError}));

    ads->showAds({}, 4);
    // Unloads while the third answer is still queued; `ads` must not be used from here on, and the
    // count stays at 2.
    manager->unloadPlugin("AdsAdmobSpare");
    engine::MainThreadQueue::getInstance().drain();
    EXPECT_EQ(listener.codes.size(), 2u);
}

TEST(PluginManager, AnUnknownNameLoadsNothingAndSaysSo) {
    testsupport::LogCapture log;
    EXPECT_EQ(PluginManager::getInstance()->loadPlugin("AdsNowhere"), nullptr);
    EXPECT_TRUE(hasLine(log, "PluginManager: no plug-in named \"AdsNowhere\""));
    // Both loads give the same object, which is why the fixture's pointer sees the requests the
    // helper makes.
    EXPECT_EQ(PluginManager::getInstance()->loadPlugin("AdsAdmob"),
              PluginManager::getInstance()->loadPlugin("AdsAdmob"));
}
