/*
 * Drives avatar nodes and their downloader against a loopback HTTP server, from the delayed start
 * through request, decoding and cache file to the texture shown. Each test sets the server's
 * answer, adds a node, runs frames until the traffic has settled, and then reads the width of the
 * shown texture, the number of requests, the cache folder and the log. Frame time and real time
 * both matter: the wait before a download counts frames, while the network needs real
 * milliseconds. The service URL and the HTTP client are shared by the whole process, so the
 * fixture resets both after each test.
 */
#include "engine/io/HttpClient.h"
#include "engine/io/Image.h"
#include "engine/io/support/LoopbackHttpServer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "screens/AvatarDownloadDelegate.h"
#include "screens/AvatarDownloader.h"
#include "screens/AvatarNode.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/kit/KitArt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A node asks for twice the side of its default picture, 2 x 72 = 144. The server matches the
// whole path with its query, so a changed default size needs another route.
constexpr const char* kPicturePath = "/1234/picture?width=144&height=144";
// The cache name is made of the profile id, width and height, so the same profile at another size
// has a file of its own.
constexpr const char* kCacheFile = "1234_144_144.jpg";
constexpr int kDefaultSide = 72;

engine::Sprite* normalSprite(AvatarNode* node) {
    return dynamic_cast<engine::Sprite*>(node->getNormalImage());
}

engine::Sprite* selectedSprite(AvatarNode* node) {
    return dynamic_cast<engine::Sprite*>(node->getSelectedImage());
}

// The pixel width identifies the picture on show: 72 is the default, 40 the other default and 144
// the served JPEG. Keep these sizes distinct, or the checks can no longer tell the pictures apart.
int shownSide(AvatarNode* node) {
    return normalSprite(node)->getTexture()->getPixelsWide();
}

// Keeps the pointers in the order of the calls and owns nothing; the downloader must not outlive
// this delegate while it can still call back.
struct RecordingDelegate : AvatarDownloadDelegate {
    void onDownloadSuccess(engine::Sprite* sprite, AvatarDownloader* downloader) override {
        sprites.push_back(sprite);
        downloaders.push_back(downloader);
    }
    std::vector<engine::Sprite*> sprites;
    std::vector<AvatarDownloader*> downloaders;
};

class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.file("data"));
        testsupport::HeadlessEngine::Options options;
        options.frame = {320.0f, 480.0f};
        options.design = {320.0f, 480.0f};
        options.writablePath = m_dir.file("data");
        m_engine = std::make_unique<testsupport::HeadlessEngine>(options);
        // The trailing slash lets cache names be appended directly.
        m_writable = m_dir.file("data/");
        m_defaultPicture = m_dir.file("default.png");
        m_otherPicture = m_dir.file("other.png");
        ASSERT_TRUE(testsupport::HeadlessEngine::writeSolidPng(m_defaultPicture, kDefaultSide,
                                                               kDefaultSide, {90, 90, 90, 255}));
        ASSERT_TRUE(
            testsupport::HeadlessEngine::writeSolidPng(m_otherPicture, 40, 40, {0, 90, 0, 255}));
        // The scratch file lies beside the data folder, not in it, so tests can demand that the
        // data folder is empty.
        m_jpeg = kitsupport::jpegBytes(m_dir.file("scratch.jpg"), 144, 144, {230, 120, 20, 255});
        ASSERT_FALSE(m_jpeg.empty());
        AvatarDownloader::setPictureServiceUrl(m_server.url(""));

        m_scene = engine::Scene::create();
        m_engine->run(m_scene);
    }

    void TearDown() override {
        // Cancels what is still in flight; its call-backs never run.
        engine::HttpClient::destroyInstance();
        // A static setting that outlives the fixture; the next test has a server of its own and
        // must not inherit this one's address.
        AvatarDownloader::setPictureServiceUrl("");
        m_engine.reset();
    }

    // The scene holds the node, so the returned pointer is good only until the node is removed,
    // unless the caller retains it. EXPECT is used because ASSERT cannot return from a function
    // with a result.
    AvatarNode* addNode(const std::string& profileId) {
        AvatarNode* node = AvatarNode::create(profileId, m_defaultPicture);
        EXPECT_NE(node, nullptr);
        m_scene->addChild(node);
        return node;
    }

    // Runs frames past the 0.15 s wait, then until no request is in flight (and its
    // completion has run), or 5 s pass.
    void settle() {
        // The deadline is real time, since stepping frames does not make the network faster. It
        // stops a lost answer from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        m_engine->advance(0.2f);
        while (engine::HttpClient::getInstance()->pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            // Gives the client and server threads time to work; without it the loop would spin
            // through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_engine->step();
        }
        // Completions run at the start of a frame, so further frames are needed for the last one
        // to reach its node.
        m_engine->step(2);
    }

    // Runs frames until `node` has made its downloader and sent its request (0.15 s after it
    // was built). Its completion cannot have run yet: completions run at the start of a frame.
    bool stepUntilRequestSent(AvatarNode* node) {
        // At 1/60 s a frame, 60 frames are one second, well past the 0.15 s wait, which takes
        // about 9.
        for (int frame = 0; frame < 60; ++frame) {
            m_engine->step();
            if (node->getDownloader() != nullptr) {
                // A fast request may already have left the pending list, so one that the server
                // has counted is accepted too.
                return engine::HttpClient::getInstance()->pendingCount() > 0 ||
                       m_server.requestCount() > 0;
            }
        }
        return false;
    }

    bool cached(const std::string& name) const { return fs::exists(m_writable + name); }

    testsupport::TempDir m_dir;
    testsupport::LoopbackHttpServer m_server;
    testsupport::LogCapture m_log;
    std::unique_ptr<testsupport::HeadlessEngine> m_engine;
    engine::Scene* m_scene = nullptr;
    std::string m_writable;
    std::string m_defaultPicture;
    std::string m_otherPicture;
    std::string m_jpeg;
};

TEST_F(AvatarTest, ANodeAsksForTwiceItsDefaultSizeAndCachesThePicture) {
    m_server.route(kPicturePath, testsupport::LoopbackHttpServer::Answer::with(200, m_jpeg));
    AvatarNode* node = addNode("1234");

    m_engine->advance(0.1f);
    EXPECT_EQ(m_server.requestCount(), 0) << "the download waits 0.15 s";
    settle();

    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(shownSide(node), 144);
    // Both states share one texture; the pressed look comes from the grey tint alone, not from a
    // second picture.
    EXPECT_EQ(selectedSprite(node)->getTexture(), normalSprite(node)->getTexture());
    EXPECT_EQ(selectedSprite(node)->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(normalSprite(node)->getColor(), engine::Color3B::WHITE);

    ASSERT_TRUE(cached(kCacheFile));
    // Decoding the file shows that a whole picture of the requested size was stored, not just that
    // a file exists.
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(m_writable + kCacheFile));
    EXPECT_EQ(image.getWidth(), 144);
    EXPECT_EQ(image.getHeight(), 144);
    EXPECT_EQ(
        m_log.countContaining({"AvatarDownloader::download avatar 1234_144_144.jpg completed!"}),
        1u);
}

TEST_F(AvatarTest, ASecondNodeOfTheSameProfileIsServedFromTheCacheWithoutARequest) {
    m_server.route(kPicturePath, testsupport::LoopbackHttpServer::Answer::with(200, m_jpeg));
    AvatarNode* first = addNode("1234");
    settle();
    ASSERT_EQ(shownSide(first), 144);
    first->removeFromParent();

    AvatarNode* second = addNode("1234");
    // The cache is read after the same 0.15 s wait as a download: at 0.1 s the default still
    // shows, and at 0.17 s the cached picture does, before settle gives any network traffic time
    // to finish.
    m_engine->advance(0.1f);
    EXPECT_EQ(shownSide(second), kDefaultSide);
    m_engine->advance(0.07f);
    EXPECT_EQ(shownSide(second), 144) << "from the cache, 0.15 s after it was built";
    EXPECT_EQ(selectedSprite(second)->getColor(), engine::Color3B(166, 166, 166));
    settle();
    EXPECT_EQ(m_server.requestCount(), 1);
}

TEST_F(AvatarTest, UpdatePointsTheNodeAtAnotherProfile) {
    // Twice the 40 x 40 "other" default picture.
    m_server.route("/1234/picture?width=80&height=80",
                   testsupport::LoopbackHttpServer::Answer::with(200, m_jpeg));
    struct Case {
        const char* name;
        std::string profileId;
        std::string defaultImg;
        std::string expectedDefault;
        int expectedRequests;
        int expectedSide;
    };
    // The rows are steps on one node, so their order matters: the third row expects the default
    // set by the second. The request counts are running totals since the loop began, which is why
    // the last row still expects 1 although it downloads nothing. The plain id asks for 80 x 80,
    // twice the 40-pixel default, but the server sends the 144-pixel JPEG, so 144 is shown.
    const std::vector<Case> cases = {
        {"id beginning with _ keeps the default", "_1234", "", m_defaultPicture, 0, kDefaultSide},
        {"a new default picture", "_1234", m_otherPicture, m_otherPicture, 0, 40},
        {"an empty default keeps the previous one", "_1234", "", m_otherPicture, 0, 40},
        {"a plain id downloads", "1234", "", m_otherPicture, 1, 144},
        {"back to no profile", "", m_defaultPicture, m_defaultPicture, 1, kDefaultSide},
    };
    // The node starts on a downloaded picture, so every update has something to undo.
    m_server.route("/99/picture?width=144&height=144",
                   testsupport::LoopbackHttpServer::Answer::with(200, m_jpeg));
    AvatarNode* node = addNode("99");
    settle();
    ASSERT_EQ(shownSide(node), 144);
    // The first picture already cost a request, so the table counts from here.
    const int before = m_server.requestCount();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->update(c.profileId, c.defaultImg);
        EXPECT_EQ(node->getProfileId(), c.profileId);
        EXPECT_EQ(node->getDefaultImg(), c.expectedDefault);
        // Checked before any frame runs: update must swap in the default itself and not leave the
        // old profile's picture up during the wait.
        EXPECT_EQ(normalSprite(node)->getTexture()->getPath(), c.expectedDefault)
            << "default at once";
        EXPECT_EQ(selectedSprite(node)->getColor(), engine::Color3B::WHITE)
            << "update does not tint";
        // Goes past the 0.15 s wait, so a row that expects no request proves that none was
        // started, not that it was merely still to come.
        m_engine->advance(0.3f);
        settle();
        EXPECT_EQ(m_server.requestCount() - before, c.expectedRequests);
        EXPECT_EQ(shownSide(node), c.expectedSide);
    }

    // A default picture that does not load: no node is made, and an update keeps what it has.
    const std::string missing = m_dir.file("missing.png");
    EXPECT_EQ(AvatarNode::create("1234", missing), nullptr);
    node->update("_1", missing);
    EXPECT_EQ(node->getDefaultImg(), m_defaultPicture);
    EXPECT_EQ(normalSprite(node)->getTexture()->getPath(), m_defaultPicture);
    // One line from the failed create and one from the failed update.
    EXPECT_EQ(m_log.countContaining({"AvatarNode::cannot load default image"}), 2u);
}

TEST_F(AvatarTest, AFailedRequestLeavesTheDefaultAndWritesNoCache) {
    struct Case {
        const char* name;
        std::string serviceUrl;
    };
    // The first URL adds a prefix for which the server has no route; the second names a port where
    // nothing listens. They cover an answer with an error status and no answer at all, and both
    // must end in the same two log lines.
    const std::vector<Case> cases = {
        {"status 404", m_server.url("/missing")},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::closedPort())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the rows, so it is emptied to let each count start from zero.
        m_log.clear();
        AvatarDownloader::setPictureServiceUrl(c.serviceUrl);
        AvatarNode* node = addNode("1234");
        m_engine->advance(0.2f);
        settle();
        EXPECT_EQ(shownSide(node), kDefaultSide);
        EXPECT_FALSE(cached(kCacheFile));
        EXPECT_EQ(m_log.countContaining({"AvatarDownloader::download avatar failed"}), 1u);
        EXPECT_EQ(m_log.countContaining({"AvatarDownloader::error buffer: "}), 1u);
        node->removeFromParent();
    }
}

TEST_F(AvatarTest, ABodyThatIsNoPictureReachesNoNodeAndWritesNoCache) {
    // Status 200 gets the body past the check on the status, so only the decoding can reject it.
    m_server.route(kPicturePath, testsupport::LoopbackHttpServer::Answer::with(
                                     200, "<html>not a picture</html>"));
    AvatarNode* node = addNode("1234");
    m_engine->advance(0.2f);
    settle();
    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(shownSide(node), kDefaultSide);
    EXPECT_FALSE(cached(kCacheFile));
    // Looking at the whole folder also catches a partial or temporary file under another name.
    EXPECT_TRUE(fs::is_empty(m_dir.file("data")));
    EXPECT_EQ(m_log.countContaining({"AvatarDownloader::", "is not a picture"}), 1u);
}

// A picture many times larger than the avatar asked for (a small file can hold a huge one)
// is refused before it is decoded: it never becomes a texture or a cache file at full size.
// One a little larger than asked (the service's choice for a sharp screen) is shown.
TEST_F(AvatarTest, APictureFarLargerThanAskedForIsRefusedBeforeItIsDecoded) {
    // A header that claims 8192 x 8192 pixels (a quarter of a gigabyte once decoded).
    std::string bomb = "\x89PNG\r\n\x1a\n";
    // The pieces that hold zero bytes are built with explicit lengths, because a plain literal
    // would end at the first zero.
    bomb += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\x20\0\0\0\x20\0", 8) +
            std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    bomb += std::string(4, '\0') + "IEND" + "\xae\x42\x60\x82";
    // 8 + 4 + 4 + 8 + 5 + 4 + 4 + 4 + 4 = 45. A shorter total would mean that a zero byte cut a
    // piece off, and the case would then test a damaged header instead of a huge picture.
    ASSERT_EQ(bomb.size(), 45u);
    const struct {
        const char* what;
        std::string body;
        bool shown;
        const char* says;
    } cases[] = {
        {"2048 x 2048 for 144 x 144",
         kitsupport::jpegBytes(m_dir.file("large.jpg"), 2048, 2048, {200, 10, 10, 255}), false,
         "refused a picture of 2048 x 2048"},
        {"a header of 8192 x 8192", bomb, false, "refused a picture of 8192 x 8192"},
        {"200 x 200 for 144 x 144",
         kitsupport::jpegBytes(m_dir.file("fine.jpg"), 200, 200, {10, 200, 10, 255}), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.body.empty());
        // A cached file from an earlier row would be served in place of this row's body, so each
        // row starts without one.
        fs::remove(m_writable + kCacheFile);
        m_log.clear();
        m_server.route(kPicturePath, testsupport::LoopbackHttpServer::Answer::with(200, c.body));
        AvatarNode* node = addNode("1234");
        settle();
        // An accepted picture keeps its own size: 200 stays 200 and is not scaled down to the 144
        // asked for.
        EXPECT_EQ(shownSide(node), c.shown ? 200 : kDefaultSide);
        EXPECT_EQ(cached(kCacheFile), c.shown);
        if (!c.shown) {
            EXPECT_EQ(m_log.countContaining({c.says}), 1u);
        }
        node->removeFromParent();
    }
}

TEST_F(AvatarTest, APictureArrivingAfterItsNodeLeftReachesNoNode) {
    m_server.route(kPicturePath, testsupport::LoopbackHttpServer::Answer::with(200, m_jpeg));
    // The same late answer is tried with the node gone and with the node alive but outside the
    // scene. The second pass can inspect the node to show that nothing was changed.
    for (bool keepNode : {false, true}) {
        SCOPED_TRACE(keepNode ? "node left the scene" : "node destroyed");
        // The first pass leaves a cache file behind; with it the second node would be served from
        // disk and send no request.
        fs::remove(m_writable + kCacheFile);
        m_log.clear();
        AvatarNode* node = addNode("1234");
        ASSERT_TRUE(stepUntilRequestSent(node));
        if (keepNode) {
            // Without this reference, removal could destroy the node and the checks below would
            // read a dead pointer. The release after them balances it.
            node->retain();
        }
        node->removeFromParent();
        settle();
        if (keepNode) {
            EXPECT_EQ(shownSide(node), kDefaultSide);
            // Leaving the scene must drop the downloader, not just ignore its result; that is what
            // turns the answer into a late one.
            EXPECT_EQ(node->getDownloader(), nullptr);
            node->release();
        }
        EXPECT_EQ(m_log.countContaining({"arrived after its downloader was deleted"}), 1u);
        EXPECT_TRUE(cached(kCacheFile)) << "the picture is kept for the next node";
    }
}

TEST_F(AvatarTest, IdsOfOtherCharactersThanAProfileIdCanHoldDownloadNothing) {
    const std::vector<std::string> hostile = {
        "../../x", "..",     "a/b",      "1234?width=1", "12 34",
        "1234#x",  "%2e%2e", "\xc3\xbc", "a\\b",         "1234\n",
    };
    for (const std::string& id : hostile) {
        SCOPED_TRACE(id);
        m_log.clear();
        EXPECT_EQ(AvatarDownloader::create(id, 144.0f, 144.0f), nullptr);
        EXPECT_EQ(m_log.countContaining({"AvatarDownloader::refused profile id"}), 1u);
        // The id "1234\n" is the reason: written to the log unchanged, it would split one refusal
        // into two lines.
        for (const std::string& line : m_log.lines()) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line per refusal";
        }
    }
    // Sizes that give no picture (or no defined integer) are refused the same way.
    for (float side : {0.5f, -144.0f, std::nanf(""), 1e9f}) {
        SCOPED_TRACE(side);
        // Sizes are cut to whole pixels, so 0.5 becomes 0. NaN has no integer value at all, and
        // 1e9 shows that there is an upper bound too.
        EXPECT_EQ(AvatarDownloader::create("1234", side, 144.0f), nullptr);
    }
    // The node itself is still made with such an id; it simply stays on its default picture.
    AvatarNode* node = addNode("../../x");
    m_engine->advance(0.5f);
    settle();
    EXPECT_EQ(shownSide(node), kDefaultSide);
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_TRUE(fs::is_empty(m_dir.file("data")));
    // From the data folder, "../../x" climbs past the test's own folder to its parent, so this is
    // where an unchecked id would have put the cache file.
    EXPECT_FALSE(fs::exists(fs::path(m_dir.path()).parent_path() / "x_144_144.jpg"));

    // The characters a profile id can hold are accepted.
    for (const char* id : {"1234", "abc_DEF-9"}) {
        EXPECT_TRUE(AvatarDownloader::isValidProfileId(id)) << id;
    }
}

TEST_F(AvatarTest, TheDelegateHearsOfACachedPictureFromInsideTheStart) {
    const std::string bytes =
        kitsupport::jpegBytes(m_writable + "77_30_40.jpg", 30, 40, {10, 200, 10, 255});
    ASSERT_FALSE(bytes.empty());
    RecordingDelegate delegate;
    std::unique_ptr<AvatarDownloader> downloader(
        AvatarDownloader::create("77", 30.9f, 40.2f, &delegate));
    ASSERT_NE(downloader, nullptr);
    EXPECT_EQ(downloader->getWidth(), 30);
    EXPECT_EQ(downloader->getHeight(), 40);
    // No frame has run since create, so the delegate was called before create returned. A delegate
    // must therefore cope with a downloader that its owner has not stored yet.
    ASSERT_EQ(delegate.sprites.size(), 1u);
    EXPECT_EQ(delegate.downloaders[0], downloader.get());
    EXPECT_EQ(delegate.sprites[0]->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(delegate.sprites[0]->getTexture()->getPixelsHigh(), 40);
    EXPECT_EQ(m_server.requestCount(), 0);

    // An empty id makes no downloader; a cache file that is no picture reaches no delegate.
    EXPECT_EQ(AvatarDownloader::create("", 30.0f, 40.0f, &delegate), nullptr);
    {
        // The inner scope closes the stream, so the bytes are on disk before the downloader reads
        // them.
        std::ofstream broken(m_writable + "88_30_40.jpg", std::ios::binary);
        broken << "broken";
    }
    std::unique_ptr<AvatarDownloader> brokenCache(
        AvatarDownloader::create("88", 30.0f, 40.0f, &delegate));
    // Still the one sprite from id 77; the broken file adds a log line and no call.
    EXPECT_EQ(delegate.sprites.size(), 1u);
    EXPECT_EQ(m_log.countContaining({"AvatarDownloader::ERROR::Cannot load texture."}), 1u);
    EXPECT_EQ(m_server.requestCount(), 0);
}

}  // namespace
