// The page's HTTP client driven as the game drives it, for the browser tests
// (tests/web/http.test.mjs): one request for each argument, the main-thread queue drained
// once an animation frame, and a JSON line on the console for each call-back, then one when
// every request has been answered.
//
//   http_probe [--destroy=sent|queued] "URL [timeout=SECONDS] [max-body=BYTES]"...
//
// --destroy=sent destroys the client right after sending, while the browser still has the
// requests out; --destroy=queued destroys it in the first frame that finds a completion
// waiting in the queue, before the queue is drained. Either way nothing may be called back.

#include "engine/base/MainThreadQueue.h"
#include "engine/io/HttpClient.h"

#include <emscripten/emscripten.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Destroy { Never, WhenSent, WhenQueued };

struct Probe {
    Destroy destroy = Destroy::Never;
    std::vector<engine::HttpRequest> requests;
    std::vector<double> sentAt;
    size_t calledBack = 0;
    bool destroyed = false;
    bool finished = false;
};

Probe& probe() {
    static Probe* s_probe = new Probe();  // lives as long as the page
    return *s_probe;
}

// One JSON object a line, as the test reads them.
class Line {
public:
    Line() { m_writer.StartObject(); }
    Line& text(const char* key, const std::string& value) {
        m_writer.Key(key);
        m_writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
        return *this;
    }
    Line& flag(const char* key, bool value) {
        m_writer.Key(key);
        m_writer.Bool(value);
        return *this;
    }
    Line& number(const char* key, int64_t value) {
        m_writer.Key(key);
        m_writer.Int64(value);
        return *this;
    }
    void say() {
        m_writer.EndObject();
        std::printf("%s\n", m_text.GetString());
        std::fflush(stdout);
    }

private:
    rapidjson::StringBuffer m_text;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer{m_text};
};

// Short bodies are shown whole, so the test sees which page answered.
void report(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    Probe& p = probe();
    ++p.calledBack;
    const engine::HttpRequest& request = response->getHttpRequest();
    const std::vector<char>& body = response->getResponseData();
    const size_t index = std::stoul(request.getTag());
    Line line;
    line.text("tag", request.getTag())
        .text("url", request.getUrl())
        .flag("succeed", response->isSucceed())
        .number("responseCode", response->getResponseCode())
        .text("error", response->getErrorBuffer())
        .number("bodyBytes", static_cast<int64_t>(body.size()));
    if (body.size() <= 256) {
        line.text("body", std::string(body.begin(), body.end()));
    }
    line.number("ms", static_cast<int64_t>(emscripten_get_now() - p.sentAt[index])).say();
}

bool readRequest(const std::string& argument, engine::HttpRequest& request) {
    std::istringstream words(argument);
    std::string url;
    words >> url;
    request.setUrl(url);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (name == "timeout" && !value.empty()) {
            request.timeoutSeconds = std::stol(value);
        } else if (name == "max-body" && !value.empty()) {
            request.maxBodyBytes = std::stoul(value);
        } else {
            return false;
        }
    }
    return true;
}

bool readArguments(int argc, char** argv, Probe& p) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--destroy=sent") {
            p.destroy = Destroy::WhenSent;
        } else if (argument == "--destroy=queued") {
            p.destroy = Destroy::WhenQueued;
        } else {
            engine::HttpRequest request;
            if (!readRequest(argument, request)) {
                std::fprintf(stderr, "http_probe: cannot read the request \"%s\"\n", argv[i]);
                return false;
            }
            p.requests.push_back(request);
        }
    }
    return !p.requests.empty();
}

void destroyClient(const char* when) {
    Probe& p = probe();
    const size_t pending = engine::HttpClient::getInstance()->pendingCount();
    engine::HttpClient::destroyInstance();
    p.destroyed = true;
    Line().text("destroyed", when).number("pending", static_cast<int64_t>(pending)).say();
}

void finish() {
    Probe& p = probe();
    p.finished = true;
    Line line;
    line.flag("done", true)
        .number("sent", static_cast<int64_t>(p.requests.size()))
        .number("calledBack", static_cast<int64_t>(p.calledBack));
    if (!p.destroyed) {
        line.number("pending",
                    static_cast<int64_t>(engine::HttpClient::getInstance()->pendingCount()));
    }
    line.say();
}

void frame() {
    Probe& p = probe();
    engine::MainThreadQueue& queue = engine::MainThreadQueue::getInstance();
    if (p.destroy == Destroy::WhenQueued && !p.destroyed && queue.pending() > 0) {
        destroyClient("queued");
    }
    queue.drain();
    // After --destroy=sent the end cannot be seen from here: the test watches the browser's
    // own requests end instead.
    const bool answered = p.destroy == Destroy::Never && p.calledBack >= p.requests.size();
    const bool dropped = p.destroy == Destroy::WhenQueued && p.destroyed;
    if (!p.finished && (answered || dropped)) {
        finish();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Probe& p = probe();
    if (!readArguments(argc, argv, p)) {
        std::fprintf(stderr,
                     "usage: http_probe [--destroy=sent|queued] \"URL [timeout=S] "
                     "[max-body=N]\"...\n");
        return 2;
    }
    engine::HttpClient* client = engine::HttpClient::getInstance();
    for (size_t i = 0; i < p.requests.size(); ++i) {
        engine::HttpRequest& request = p.requests[i];
        request.setTag(std::to_string(i));
        request.setResponseCallback(report);
        p.sentAt.push_back(emscripten_get_now());
        client->send(request);
    }
    if (p.destroy == Destroy::WhenSent) {
        destroyClient("sent");
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
