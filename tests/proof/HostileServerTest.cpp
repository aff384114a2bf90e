/*
 * Feeds broken HTTP answers from a test server to the game's client and checks how each exchange
 * ends. A behaviour writes raw bytes through the Send it is given. The first test sends requests
 * straight through HttpClient and reads what the callback left in a shared Outcome; the second
 * goes through AvatarDownloader and looks at the delegate, the log and the writable folder. Both
 * wait in drainUntil, which keeps emptying the main thread queue meanwhile.
 */
#include "HostileServer.h"

#include "ProofFixtures.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "screens/AvatarDownloadDelegate.h"
#include "screens/AvatarDownloader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using proof::HostileServer;

struct Hostile {
    const char* what;
    HostileServer::Behaviour behaviour;
    /// A part of the error text that says what went wrong.
    const char* errorPart;
};

// At one byte per 100 ms the promised 100000 bytes would take close to three hours, so only the
// client's own time limit can end this within the test. The loop stops once a send fails.
void dribble(const HostileServer::Send& send) {
    if (!send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n")) {
        return;
    }
    while (send("x")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void garbage(const HostileServer::Send& send) {
    std::string noise;
    for (int i = 0; i < 4096; ++i) {
        noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    send(noise);
}

void cutShort(const HostileServer::Send& send) {
    send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(100, 'p'));
}

// No blank line is sent, so the header never closes. Each line is 1013 bytes, and 8000 of them cap
// the flood near 8 MB should the client go on reading.
void endlessHeader(const HostileServer::Send& send) {
    if (!send("HTTP/1.1 200 OK\r\n")) {
        return;
    }
    const std::string line = "X-Padding: " + std::string(1000, 'a') + "\r\n";
    for (int i = 0; i < 8000 && send(line); ++i) {
    }
}

void endlessBody(const HostileServer::Send& send) {
    if (!send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
        return;
    }
    const std::string block(64 * 1024, 'b');
    for (int i = 0; i < 320 && send(block); ++i) {  // 20 MiB at most
    }
}

// "imed out" leaves off the first letter so that it matches with a capital or a small one.
const Hostile kHostile[] = {
    {"a body that trickles in", dribble, "imed out"},
    {"garbage instead of HTTP", garbage, ""},
    {"a connection closed before the body ends", cutShort, ""},
    {"a header that never ends", endlessHeader, ""},
    {"a body without end or length", endlessBody, "larger than"},
};

// succeed starts as true so that a callback which never ran cannot look like the expected failure.
struct Outcome {
    int calls = 0;
    bool succeed = true;
    std::string error;
    size_t bodyBytes = 0;
};

// Drains before it looks at the clock, so even a limit of zero gives the queue at least one turn.
// done is tested only at the top of the loop: if the last drain fulfils it after the deadline, the
// answer is still false.
bool drainUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        engine::MainThreadQueue::getInstance().drain();
        if (Clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// However the server misbehaves, a request ends once, on time, as a failure that says why.
TEST(HostileServer, EveryRequestEndsOnceOnTimeAsAFailureThatSaysWhy) {
    testsupport::LogCapture log;
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.what);
        HostileServer server(h.behaviour);
        ASSERT_NE(server.port(), 0);
        // Shared with the callback, so a late answer still has somewhere to write if a failed
        // ASSERT leaves the test first.
        auto outcome = std::make_shared<Outcome>();
        engine::HttpRequest request;
        request.setUrl(server.url("/avatar"));
        request.timeoutSeconds = 2;
        request.connectTimeoutSeconds = 2;
        request.setResponseCallback([outcome](engine::HttpClient*, engine::HttpResponse* response) {
            ++outcome->calls;
            outcome->succeed = response->isSucceed();
            outcome->error = response->getErrorBuffer();
            outcome->bodyBytes = response->getResponseData().size();
        });
        const auto started = Clock::now();
        engine::HttpClient::getInstance()->send(request);
        // The wait is longer than the 6 s checked below, so an answer after 7 s is measured and
        // reported as slow, while none within 15 s ends the test here.
        ASSERT_TRUE(drainUntil([&] { return outcome->calls > 0; }, std::chrono::seconds(15)));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        EXPECT_LT(took.count(), 6000) << "the 2 s limit holds";
        // One more turn of the queue lets a second callback that is already waiting show up in
        // calls.
        drainUntil([] { return false; }, std::chrono::seconds(0));
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->succeed);
        EXPECT_NE(outcome->error, "");
        EXPECT_NE(outcome->error.find(h.errorPart), std::string::npos) << outcome->error;
        if (std::string(h.errorPart) == "larger than") {
            EXPECT_EQ(outcome->bodyBytes, 0u) << "a body over the limit is dropped";
        }
        EXPECT_EQ(server.requestCount(), 1);
    }
    engine::HttpClient::destroyInstance();
}

struct Told : AvatarDownloadDelegate {
    int calls = 0;
    void onDownloadSuccess(engine::Sprite*, AvatarDownloader*) override { ++calls; }
};

// The avatar path over the same server: nothing it sends becomes a picture, reaches the
// node, or lands in the cache; the one who asked hears nothing and can ask again.
TEST(HostileServer, NoAnswerBecomesAnAvatarOrACacheFile) {
    testsupport::TempDir dir;
    engine::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
    const std::string png = proof::readFile(proof::builtAssets() + "/iphone6/egg.png");
    ASSERT_GT(png.size(), 1000u);
    const Hostile cases[] = {
        {"a web page for a picture",
         [](const HostileServer::Send& send) {
             send("HTTP/1.1 200 OK\r\nContent-Length: 26\r\n\r\n<html>rate limited</html>\n");
         },
         ""},
        {"half a picture, then the end",
         [png](const HostileServer::Send& send) {
             send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) + "\r\n\r\n" +
                  png.substr(0, png.size() / 2));
         },
         ""},
        {"half a picture said to be whole",
         [png](const HostileServer::Send& send) {
             // Content-Length is taken from the half, so unlike in the case before, the byte count
             // gives no hint that anything is missing.
             const std::string half = png.substr(0, png.size() / 2);
             send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(half.size()) + "\r\n\r\n" +
                  half);
         },
         ""},
        {"garbage instead of HTTP", garbage, ""},
        {"a body without end or length", endlessBody, ""},
    };
    testsupport::LogCapture log;
    // Profiles run from 101 to 105. The log is not cleared between cases, so a repeated number
    // would let an earlier failure's line satisfy a later check.
    int id = 100;
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.what);
        HostileServer server(h.behaviour);
        AvatarDownloader::setPictureServiceUrl(server.url(""));
        Told told;
        const std::string profile = std::to_string(++id);
        std::unique_ptr<AvatarDownloader> downloader(
            AvatarDownloader::create(profile, 72, 72, &told));
        ASSERT_NE(downloader, nullptr);
        // The delegate is not expected to be called, so the client's pending count is what tells
        // that the request is over.
        ASSERT_TRUE(
            drainUntil([&] { return engine::HttpClient::getInstance()->pendingCount() == 0; },
                       std::chrono::seconds(40)));
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(told.calls, 0);
        EXPECT_FALSE(std::filesystem::exists(dir.file(profile + "_72_72.jpg"))) << "nothing cached";
        EXPECT_GE(log.countContaining({profile}), 1u) << "the failure is logged";
    }
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path(), error)) << "no file of any name was left";
    AvatarDownloader::setPictureServiceUrl("");
    engine::HttpClient::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath("");
}

}  // namespace
