/*
 * Runs the HTTP client against small servers on the loopback address and checks results, failures,
 * threads and shutdown. `get` sends a request and returns an `Outcome` that its callback fills in
 * later. Finished transfers wait in the `MainThreadQueue`, so an outcome stays untouched until the
 * test's thread drains that queue, which `runUntilDone` does in a loop. The client and the queue
 * are shared by the process and are torn down after each fixture test.
 */
#include "engine/io/HttpClient.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/io/CurlLibrary.h"
#include "engine/io/support/LoopbackHttpServer.h"
#include "engine/io/support/LoopbackTlsServer.h"
#include "support/LogCapture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::LoopbackHttpServer;
using Answer = testsupport::LoopbackHttpServer::Answer;

namespace {

// What one callback reported. The defaults match no real answer (code -1, no calls), so a callback
// that never ran shows up in the checks.
struct Outcome {
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
    HttpClient* client = nullptr;
    int calls = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The client goes first and the queue is emptied after it, so a completion posted up to the
    // client's end is not left for the next test. The server is a member and outlives both steps.
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance().clear();
    }

    // Sends a GET and returns where its outcome will be written.
    std::shared_ptr<Outcome> get(const std::string& url,
                                 const std::function<void(HttpRequest&)>& adjust = {}) {
        // Shared with the callback, so it stays valid whichever side lets go first, also when the
        // client is destroyed and the callback never runs.
        auto outcome = std::make_shared<Outcome>();
        HttpRequest request;
        request.setUrl(url);
        request.setTag("tag:" + url);
        request.setResponseCallback([outcome](HttpClient* client, HttpResponse* response) {
            outcome->succeed = response->isSucceed();
            outcome->code = response->getResponseCode();
            // The response is read only inside the callback; the body is copied by range, so zero
            // bytes survive.
            outcome->body.assign(response->getResponseData().begin(),
                                 response->getResponseData().end());
            outcome->error = response->getErrorBuffer();
            outcome->tag = response->getHttpRequest().getTag();
            outcome->thread = std::this_thread::get_id();
            outcome->client = client;
            ++outcome->calls;
        });
        // An empty function tests as false. It runs after the other settings, so a test can
        // override them.
        if (adjust) {
            adjust(request);
        }
        HttpClient::getInstance()->send(request);
        return outcome;
    }

    // Plays the frame loop's part: drains the main-thread queue until every request has
    // called back, for at most ten seconds.
    bool runUntilDone() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A request stays pending until its callback has run, not just until its transfer ends.
        // Zero therefore means that all outcomes are filled in.
        while (HttpClient::getInstance()->pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                // Returning false lets the caller's assertion fail where a stuck request would
                // otherwise hang the run.
                return false;
            }
            engine::MainThreadQueue::getInstance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LoopbackHttpServer m_server;
};

bool curlIsLoaded() {
    // `RTLD_NOLOAD` gives a handle only if the library is already in the process, so asking does
    // not load it. A successful call still adds a reference, which `dlclose` gives back.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);
    }
    return library != nullptr;
}

// libcurl and its dependencies cost a start 15 ms: a client loads it for its first request,
// on its worker, and not before.
TEST_F(HttpClientTest, LibcurlIsLoadedForTheFirstRequestAndNotBefore) {
    if (curlIsLoaded()) {
        GTEST_SKIP() << "an earlier test of this process loaded libcurl (ctest runs each alone)";
    }
    HttpClient::getInstance();
    // Gives a worker that loaded the library too early time to do so and be caught by the next
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(curlIsLoaded()) << "a client that sent nothing loaded libcurl";
    m_server.route("/first", Answer::with(200, "ok"));
    auto first = get(m_server.url("/first"));
    ASSERT_TRUE(runUntilDone());
    EXPECT_TRUE(first->succeed) << first->error;
    EXPECT_TRUE(curlIsLoaded());
}

TEST(CurlLibrary, AMissingOrWrongLibraryIsRefusedWithTheReason) {
    std::string error;
    EXPECT_EQ(engine::CurlLibrary::open("libno-such-curl.so.4", error), nullptr);
    EXPECT_NE(error.find("cannot open libno-such-curl.so.4"), std::string::npos) << error;
    // A library that is there but is not libcurl.
    EXPECT_EQ(engine::CurlLibrary::open("libz.so.1", error), nullptr);
    // zlib opens without trouble, so the refusal must come from looking up the first function.
    EXPECT_EQ(error, "libcurl has no curl_global_init");
    ASSERT_NE(engine::CurlLibrary::get(error), nullptr) << error;
    // Both calls must return the same pointer.
    EXPECT_EQ(engine::CurlLibrary::get(error), engine::CurlLibrary::get(error)) << "opened once";
}

TEST_F(HttpClientTest, SuccessCarriesStatusBodyAndTag) {
    // The length of 12 takes in the zero byte and the last byte; a plain literal would end at
    // "binary".
    std::string body("binary\0body\xff", 12);
    m_server.route("/avatar", Answer::with(200, body));
    m_server.route("/chunked", Answer::chunked(std::string(100000, 'c')));
    m_server.route("/moved", Answer::redirect("/avatar"));
    auto plain = get(m_server.url("/avatar"));
    auto chunked = get(m_server.url("/chunked"));
    auto moved = get(m_server.url("/moved"));
    ASSERT_TRUE(runUntilDone());

    // The redirected request must look just like the direct one: the final 200 and the target's
    // body, not the 302 on the way.
    for (const auto& outcome : {plain, moved}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->succeed) << outcome->error;
        EXPECT_EQ(outcome->code, 200);
        EXPECT_EQ(outcome->body, body);
        EXPECT_EQ(outcome->error, "");
        EXPECT_EQ(outcome->client, HttpClient::getInstance());
    }
    EXPECT_EQ(plain->tag, "tag:" + m_server.url("/avatar"));
    EXPECT_TRUE(chunked->succeed);
    EXPECT_EQ(chunked->body, std::string(100000, 'c'));
}

// The engine names no game: a request says whose it is only when the game has said so.
TEST_F(HttpClientTest, RequestsCarryTheUserAgentTheGameSetsAndNoneBefore) {
    // The user agent is static and would carry over into later tests. A destructor resets it even
    // when an `ASSERT` leaves the test early.
    struct Restore {
        ~Restore() { HttpClient::setUserAgent(""); }
    } restore;
    m_server.route("/page", Answer::with(200, "ok"));
    auto unnamed = get(m_server.url("/page"));
    // The unnamed request must be finished before the agent is set, or it might be sent with the
    // new name. It also makes its head the first one recorded.
    ASSERT_TRUE(runUntilDone());
    HttpClient::setUserAgent("NestGame");
    auto named = get(m_server.url("/page"));
    auto own =
        get(m_server.url("/page"), [](HttpRequest& request) { request.userAgent = "Own/2"; });
    ASSERT_TRUE(runUntilDone());
    for (const auto& outcome : {unnamed, named, own}) {
        EXPECT_TRUE(outcome->succeed) << outcome->error;
    }
    const std::vector<std::string> heads = m_server.headsFor("/page");
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0].find("User-Agent:"), std::string::npos) << heads[0];
    // The header lines of each head, after its request line.
    const auto sentWith = [&heads](const std::string& agent) {
        return std::count_if(heads.begin(), heads.end(), [&agent](const std::string& head) {
            // A leading line break ties the match to the start of a header line, and the one after
            // the agent demands the whole value. The head gets a line break added so that its last
            // header can match too.
            return (head + "\r\n").find("\r\nUser-Agent: " + agent + "\r\n") != std::string::npos;
        });
    };
    // These two requests were in flight together and may arrive in either order, so they are
    // counted and not looked up by index.
    EXPECT_EQ(sentWith("NestGame"), 1) << "the client's, for a request naming none";
    EXPECT_EQ(sentWith("Own/2"), 1) << "a request's own wins";
}

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadOnlyWhenTheQueueDrains) {
    m_server.route("/ok", Answer::with(200, "fine"));
    auto outcome = get(m_server.url("/ok"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without draining, which `runUntilDone` would do, so that the state between a finished
    // transfer and its callback can be seen.
    while (engine::MainThreadQueue::getInstance().pending() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(engine::MainThreadQueue::getInstance().pending(), 0u)
        << "the transfer never finished";
    EXPECT_EQ(outcome->calls, 0) << "finished, but the call-back waits for the main thread";
    // Still counted as pending, although the transfer itself is over.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);

    engine::MainThreadQueue::getInstance().drain();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

// One request that must fail. `code` is the last HTTP status received, or 0 if there was none, and
// `reachesServer` says whether the loopback server should count it.
struct FailureCase {
    const char* name;
    std::string url;
    std::function<void(HttpRequest&)> adjust;
    long code;
    const char* errorPart;
    bool reachesServer;
};

TEST_F(HttpClientTest, FailuresAreReportedCleanly) {
    m_server.route("/missing-page", Answer::with(404, "<h1>gone</h1>"));
    m_server.route("/error", Answer::with(500, "oops"));
    m_server.route("/slow", Answer::held());
    m_server.route("/big", Answer::with(200, std::string(200000, 'b')));
    m_server.route("/big-chunked", Answer::chunked(std::string(200000, 'b')));
    // 11 MiB is 11534336 bytes, just over the default limit of 10485760.
    m_server.route("/huge", Answer::with(200, std::string(11 * 1024 * 1024, 'h')));
    m_server.route("/loop", Answer::redirect("/loop"));
    m_server.route("/to-ftp", Answer::redirect("ftp://127.0.0.1/file"));
    // 64 * 1024 is the 65536 that the expected messages name.
    auto smallLimit = [](HttpRequest& r) { r.maxBodyBytes = 64 * 1024; };
    auto shortTimeout = [](HttpRequest& r) { r.timeoutSeconds = 1; };

    // Bodies over the limit keep code 200, as the status arrives before the body; refused
    // redirects keep their 302 for the same reason. Some error parts lack their first letter, such
    // as "imed out" and "onnect", so that either case matches.
    const FailureCase cases[] = {
        {"not found", m_server.url("/missing-page"), {}, 404, "HTTP status 404", true},
        {"server error", m_server.url("/error"), {}, 500, "HTTP status 500", true},
        {"too slow", m_server.url("/slow"), shortTimeout, 0, "imed out", true},
        {"body over the limit", m_server.url("/big"), smallLimit, 200, "larger than 65536 bytes",
         true},
        {"chunked body over the limit", m_server.url("/big-chunked"), smallLimit, 200,
         "larger than 65536", true},
        {"over the default 10 MiB",
         m_server.url("/huge"),
         {},
         200,
         "larger than 10485760 bytes",
         true},
        {"redirect loop", m_server.url("/loop"), {}, 302, "edirect", true},
        {"redirect to ftp", m_server.url("/to-ftp"), {}, 302, "ftp", true},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/",
         {},
         0,
         "onnect",
         false},
        {"ftp address",
         "ftp://127.0.0.1:" + std::to_string(m_server.port()) + "/",
         {},
         0,
         "only http and https",
         false},
        {"file address", "file:///etc/hostname", {}, 0, "only http and https", false},
        {"no scheme", "127.0.0.1/x", {}, 0, "only http and https", false},
        {"empty address", "", {}, 0, "no address", false},
        {"zero timeout", m_server.url("/slow"), [](HttpRequest& r) { r.timeoutSeconds = 0; }, 0,
         "timeouts", false},
    };
    // In place before the first send, so no failure line can be missed.
    testsupport::LogCapture log;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    // All requests are sent before any is awaited. Outcomes are stored in the order of the cases,
    // which lets the loop below pair them by index.
    for (const FailureCase& c : cases) {
        outcomes.push_back(get(c.url, c.adjust));
    }
    ASSERT_TRUE(runUntilDone());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FailureCase& c = cases[i];
        const Outcome& outcome = *outcomes[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succeed);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_NE(outcome.error, "") << "every failure says why";
        EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        // Among these failures only the oversized bodies have code 200. The part received before
        // the limit must not be handed out.
        if (c.code == 200) {
            EXPECT_EQ(outcome.body, "") << "no cut-off body is handed out";
        }
        std::vector<std::string> lines = log.lines();
        // The whole line is compared, address and reason included. "/slow" is requested twice, but
        // the two failures have different reasons, so each line still counts once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "HttpClient: GET " + c.url + " failed: " + outcome.error),
                  1)
            << "one log line per failure";
    }
    EXPECT_EQ(outcomes[0]->body, "<h1>gone</h1>") << "an error page is still there to read";
    int expectedRequests = 0;
    for (const FailureCase& c : cases) {
        expectedRequests += c.reachesServer ? 1 : 0;
    }
    // Eight cases reach the server, and the loop's first request is one of them. Its five repeats
    // make 13; the redirect to ftp adds nothing.
    EXPECT_EQ(m_server.requestCount(), expectedRequests + 5) << "the loop is followed five times";
}

TEST_F(HttpClientTest, HttpsRefusesACertificateNobodyVouchesFor) {
    testsupport::LoopbackTlsServer server;
    ASSERT_TRUE(server.isReady());
    auto outcome = get(server.url());
    ASSERT_TRUE(runUntilDone());
    // Without a connection the request would fail too, but for another reason; this shows that the
    // refusal came during the handshake.
    EXPECT_GE(server.connectionCount(), 1) << "the handshake was tried";
    EXPECT_FALSE(outcome->succeed);
    EXPECT_EQ(outcome->body, "");
    EXPECT_NE(outcome->error.find("certificate"), std::string::npos) << outcome->error;
}

TEST_F(HttpClientTest, DestroyCancelsRequestsInFlightWithoutCallingBack) {
    m_server.route("/held", Answer::held());
    m_server.route("/ok", Answer::with(200, "fine"));
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 3; ++i) {
        outcomes.push_back(get(m_server.url("/held")));
    }
    auto done = get(m_server.url("/ok"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the server has seen all four requests and one completion is queued, so the
    // destroy meets both kinds at once: transfers in flight and a callback not yet run. It also
    // needs "/ok" to finish while three others are held.
    while ((m_server.requestCount() < 4 || engine::MainThreadQueue::getInstance().pending() == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(m_server.requestCount(), 4);

    // The held requests never finish: if destroy waited for them, this would hang.
    HttpClient::destroyInstance();
    // Would run any callback left behind by the old client, so the zero counts below mean
    // something.
    engine::MainThreadQueue::getInstance().drain();
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome->calls, 0);
    }
    EXPECT_EQ(done->calls, 0) << "a completion posted before the destroy is dropped too";

    // `get` asks for the instance again, which creates a new client; the server and its routes are
    // still the same.
    auto again = get(m_server.url("/ok"));
    ASSERT_TRUE(runUntilDone());
    EXPECT_TRUE(again->succeed) << "a new client works after the old one is gone";
}

}  // namespace
