// The page's HttpClient: the browser's own fetch (emscripten's fetch API), with no thread
// and no libcurl, under the desktop's contract: the same checks, the call-back once on the
// main thread through the main-thread queue, nothing called back after destroyInstance().
// What the browser keeps to itself: it follows redirects on its own (up to its own limit),
// sends its own User-Agent, and answers a picture of another origin only when its server
// allows it (CORS); such a refusal comes back as a failure like any other.
#include "engine/base/MainThreadQueue.h"
#include "engine/io/HttpClient.h"
#include "engine/io/HttpRequestCheck.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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
    double sentMs = 0;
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
        // All the browser tells of a refused address, a timeout or a cross-origin refusal
        // (the status text is left from a head that came before, the "OK" of a body that
        // then stopped). The browser's timer starts as the request is sent: one that lasted
        // its whole timeout was ended by it.
        const long limit = response.request.timeoutSeconds;
        response.error = emscripten_get_now() - transfer->sentMs >= limit * 1000.0
                             ? "the request timed out after " + std::to_string(limit) + " s"
                             : "the request failed: refused, or no answer the page may read";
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
    // The browser's timer counts milliseconds in 32 bits; a product that wrapped would end a
    // long request early, or never (0).
    attributes.timeoutMSecs = static_cast<unsigned long>(
        std::min<uint64_t>(static_cast<uint64_t>(request.timeoutSeconds) * 1000U, UINT32_MAX));
    attributes.onsuccess = onFetched;
    attributes.onerror = onFetched;
    transfer->sentMs = emscripten_get_now();
    attributes.userData = transfer.release();
    emscripten_fetch(&attributes, request.getUrl().c_str());
}

size_t HttpClient::pendingCount() const {
    return *m_impl->pending;
}

}  // namespace engine
