#include "engine/io/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace engine {
namespace {

HttpClient* s_instance = nullptr;

// How long the worker sleeps in one wait when nothing happens; a new request or shutdown
// wakes it at once, so this only bounds how often curl's own timers are looked at.
constexpr int kPollMs = 250;

bool hasWebScheme(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

// The settings are checked on the caller's side so a mistake comes back as a clear error
// (and never as curl's "0 means no limit", which would let a request hang for ever).
std::string checkRequest(const HttpRequest& request) {
    if (request.getUrl().empty()) {
        return "the request has no address";
    }
    if (!hasWebScheme(request.getUrl())) {
        return "only http and https addresses are allowed";
    }
    if (request.connectTimeoutSeconds <= 0 || request.timeoutSeconds <= 0) {
        return "timeouts must be at least one second";
    }
    if (request.maxBodyBytes == 0) {
        return "the body size limit must be above zero";
    }
    if (request.maxRedirects < 0) {
        return "the redirect limit cannot be negative";
    }
    return {};
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        std::shared_ptr<HttpResponse> response = std::make_shared<HttpResponse>();
        CURL* easy = nullptr;
        bool isTooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    HttpClient* owner = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;
    std::mutex mutex;
    std::deque<HttpRequest> queued;  // guarded by mutex
    std::atomic<bool> isStopping{false};
    std::atomic<size_t> pending{0};
    // Shared with every completion posted to the main thread; false once the client is
    // gone, so a completion that was posted but not yet run is dropped, not run on a
    // destroyed client.
    std::shared_ptr<std::atomic<bool>> isAlive = std::make_shared<std::atomic<bool>>(true);
    std::list<Transfer> running;  // worker thread only

    static size_t onBody(char* bytes, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        size_t length = size * count;
        std::vector<char>& data = transfer->response->data;
        if (length > transfer->response->request.maxBodyBytes - data.size()) {
            transfer->isTooLarge = true;
            return 0;  // makes curl abort the transfer
        }
        data.insert(data.end(), bytes, bytes + length);
        return length;
    }

    void deliver(std::shared_ptr<HttpResponse> response) {
        std::shared_ptr<std::atomic<bool>> alive = isAlive;
        HttpClient* client = owner;
        runOnMainThread([alive, client, response]() {
            if (!alive->load()) {
                return;
            }
            client->m_impl->pending.fetch_sub(1);
            if (!response->succeed) {
                log("HttpClient: GET %s failed: %s", response->request.getUrl().c_str(),
                    response->error.c_str());
            }
            const HttpRequest::Callback& callback = response->request.getResponseCallback();
            if (callback) {
                callback(client, response.get());
            }
        });
    }

    bool start(const HttpRequest& request) {
        Transfer& transfer = running.emplace_back();
        transfer.response->request = request;
        transfer.easy = curl_easy_init();
        CURL* easy = transfer.easy;
        bool ok = easy != nullptr;
        auto set = [&](CURLoption option, auto value) {
            if (ok && curl_easy_setopt(easy, option, value) != CURLE_OK) {
                ok = false;
            }
        };
        set(CURLOPT_URL, request.getUrl().c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, request.maxRedirects);
        set(CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
        set(CURLOPT_TIMEOUT, request.timeoutSeconds);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_USERAGENT, "Brimble");
        set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        set(CURLOPT_WRITEFUNCTION, &Impl::onBody);
        set(CURLOPT_WRITEDATA, &transfer);
        if (ok && curl_multi_add_handle(multi, easy) != CURLM_OK) {
            ok = false;
        }
        if (!ok) {
            transfer.response->error = "cannot set up the transfer";
            deliver(transfer.response);
            curl_easy_cleanup(easy);
            running.pop_back();
        }
        return ok;
    }

    void finish(CURL* easy, CURLcode result) {
        auto found = std::find_if(running.begin(), running.end(), [easy](const Transfer& transfer) {
            return transfer.easy == easy;
        });
        if (found == running.end()) {
            return;
        }
        HttpResponse& response = *found->response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
        if (result == CURLE_OK) {
            response.succeed = response.responseCode >= 200 && response.responseCode <= 299;
            if (!response.succeed) {
                response.error = "HTTP status " + std::to_string(response.responseCode);
            }
        } else if (found->isTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            // Never hand out the part that fitted: a cut-off picture looks like a picture.
            response.data.clear();
            response.error = "the response body is larger than " +
                             std::to_string(response.request.maxBodyBytes) + " bytes";
        } else {
            response.error =
                found->errorBuffer[0] != '\0' ? found->errorBuffer : curl_easy_strerror(result);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        deliver(found->response);
        running.erase(found);
    }

    void run() {
        while (!isStopping.load()) {
            std::deque<HttpRequest> batch;
            {
                std::lock_guard<std::mutex> lock(mutex);
                batch.swap(queued);
            }
            for (const HttpRequest& request : batch) {
                start(request);
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int messages = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &messages)) {
                if (message->msg == CURLMSG_DONE) {
                    finish(message->easy_handle, message->data.result);
                }
            }
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        // Cancelled: the transfers are dropped without a word to their callers.
        for (Transfer& transfer : running) {
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
        }
        running.clear();
    }
};

HttpClient* HttpClient::getInstance() {
    if (s_instance == nullptr) {
        static bool s_exitHookSet = false;
        s_instance = new HttpClient();
        if (!s_exitHookSet) {
            // Requests still running when the program ends are cancelled and the worker
            // joined before the statics it uses are torn down.
            std::atexit(&HttpClient::destroyInstance);
            s_exitHookSet = true;
        }
    }
    return s_instance;
}

void HttpClient::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {
    static std::once_flag s_curlReady;
    std::call_once(s_curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Built before the exit hook is registered, so it outlives the worker at exit.
    MainThreadQueue::getInstance();
    m_impl->owner = this;
    m_impl->multi = curl_multi_init();
    if (m_impl->multi == nullptr) {
        log("HttpClient: cannot start libcurl; every request will fail");
        return;
    }
    m_impl->worker = std::thread([impl = m_impl.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    m_impl->isAlive->store(false);
    m_impl->isStopping.store(true);
    if (m_impl->multi != nullptr) {
        curl_multi_wakeup(m_impl->multi);
    }
    if (m_impl->worker.joinable()) {
        m_impl->worker.join();
    }
    if (m_impl->multi != nullptr) {
        curl_multi_cleanup(m_impl->multi);
    }
}

void HttpClient::send(const HttpRequest& request) {
    m_impl->pending.fetch_add(1);
    std::string problem = checkRequest(request);
    if (problem.empty() && m_impl->multi == nullptr) {
        problem = "libcurl did not start";
    }
    if (!problem.empty()) {
        auto response = std::make_shared<HttpResponse>();
        response->request = request;
        response->error = problem;
        m_impl->deliver(response);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->queued.push_back(request);
    }
    curl_multi_wakeup(m_impl->multi);
}

size_t HttpClient::pendingCount() const {
    return m_impl->pending.load();
}

}  // namespace engine
