// The page's HttpClient: the browser's own fetch (emscripten's fetch API), with no thread
// and no libcurl, under the desktop's contract: the same checks, the call-back once on the
// main thread through the main-thread queue, nothing called back after destroyInstance().
// What the browser keeps to itself: it follows redirects on its own (up to its own limit),
// sends its own User-Agent, and answers a picture of another origin only when its server
// allows it (CORS); such a refusal comes back as a failure like any other.
#include "engine/base/MainThreadQueue.h"
#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequestCheck.h"

#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace {

HttpClient* s_instance = nullptr;

// Every request holds the client's life flag: a request that ends after the client went
// away calls nothing back.
struct Transfer {
    HttpClient* client = nullptr;
    std::shared_ptr<bool> alive;
    std::shared_ptr<size_t> pending;
    HttpResponse response;
};

void complete(std::unique_ptr<Transfer> owned) {
    if (!*owned->alive) {
        return;
    }
    std::shared_ptr<Transfer> transfer(std::move(owned));
    runOnMainThread([transfer] {
        if (!*transfer->alive) {
            return;
        }
        --*transfer->pending;
        const HttpRequest::Callback& callback = transfer->response.request.getResponseCallback();
        if (callback) {
            callback(transfer->client, &transfer->response);
        }
    });
}

void onFetched(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
    HttpResponse& response = transfer->response;
    response.responseCode = fetch->status;
    if (fetch->status >= 200 && fetch->status < 300) {
        if (fetch->numBytes > response.request.maxBodyBytes) {
            response.error = "the body is larger than the limit";
        } else {
            response.data.assign(fetch->data, fetch->data + fetch->numBytes);
            response.succeed = true;
        }
    } else if (fetch->status == 0) {
        // All the browser tells of a refused address, a timeout or a cross-origin refusal.
        response.error = std::string("the request failed: ") +
                         (fetch->statusText[0] != '\0' ? fetch->statusText : "no answer");
    } else {
        response.error = "HTTP status " + std::to_string(fetch->status);
    }
    emscripten_fetch_close(fetch);
    complete(std::move(transfer));
}

}  // namespace

struct HttpClient::Impl {
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<size_t> pending = std::make_shared<size_t>(0);
};

HttpClient* HttpClient::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new HttpClient();
    }
    return s_instance;
}

void HttpClient::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void HttpClient::setUserAgent(const std::string& /*userAgent*/) {
    // A page cannot name itself: the browser sends its own User-Agent.
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    *m_impl->alive = false;
}

void HttpClient::send(const HttpRequest& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->alive = m_impl->alive;
    transfer->pending = m_impl->pending;
    transfer->response.request = request;
    ++*m_impl->pending;
    const std::string problem = whyRequestRefused(request);
    if (!problem.empty()) {
        transfer->response.error = problem;
        complete(std::move(transfer));
        return;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds) * 1000UL;
    attributes.onsuccess = onFetched;
    attributes.onerror = onFetched;
    attributes.userData = transfer.release();
    emscripten_fetch(&attributes, request.getUrl().c_str());
}

size_t HttpClient::pendingCount() const {
    return *m_impl->pending;
}

}  // namespace engine
