#include "engine/io/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpRequestCheck.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace engine {
namespace {

HttpClient* s_instance = nullptr;
// The main thread's alone: send() copies it into each request it queues.
std::string s_userAgent;

// How long the worker sleeps in one wait when nothing happens; a new request or shutdown
// wakes it at once, so this only bounds how often curl's own timers are looked at.
constexpr int kPollMs = 250;

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        std::shared_ptr<HttpResponse> response = std::make_shared<HttpResponse>();
        CURL* easy = nullptr;
        bool isTooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    HttpClient* owner = nullptr;
    // Set by the worker once libcurl is open (guarded by mutex until then; the worker's
    // alone afterwards, but for waking it).
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    // Why the worker could not start libcurl; empty while it may yet (guarded by mutex).
    std::string failure;
    std::thread worker;
    std::mutex mutex;
    std::deque<HttpRequest> queued;  // guarded by mutex
    std::atomic<bool> isStopping{false};
    std::condition_variable firstRequest;  // with mutex: the worker waits there for work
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
                logWarning("HttpClient: GET %s failed: %s", response->request.getUrl().c_str(),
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
        transfer.easy = curl->easyInit();
        CURL* easy = transfer.easy;
        bool ok = easy != nullptr;
        auto set = [&](CURLoption option, auto value) {
            if (ok && curl->easySetopt(easy, option, value) != CURLE_OK) {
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
        if (!request.userAgent.empty()) {
            set(CURLOPT_USERAGENT, request.userAgent.c_str());
        }
        set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        set(CURLOPT_WRITEFUNCTION, &Impl::onBody);
        set(CURLOPT_WRITEDATA, &transfer);
        if (ok && curl->multiAddHandle(multi, easy) != CURLM_OK) {
            ok = false;
        }
        if (!ok) {
            transfer.response->error = "cannot set up the transfer";
            deliver(transfer.response);
            curl->easyCleanup(easy);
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
        curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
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
                found->errorBuffer[0] != '\0' ? found->errorBuffer : curl->easyStrerror(result);
        }
        curl->multiRemoveHandle(multi, easy);
        curl->easyCleanup(easy);
        deliver(found->response);
        running.erase(found);
    }

    // Opens libcurl on the worker, so the main thread never waits for it; false when it
    // cannot, every request queued so far failed with the reason.
    bool startCurl() {
        std::string error;
        const CurlLibrary* library = CurlLibrary::get(error);
        CURLM* handle = library != nullptr ? library->multiInit() : nullptr;
        std::deque<HttpRequest> failed;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (handle == nullptr) {
                failure = "libcurl did not start" + (error.empty() ? "" : ": " + error);
                failed.swap(queued);
            } else {
                curl = library;
                multi = handle;
            }
        }
        if (handle == nullptr) {
            logError("HttpClient: %s; every request will fail", failure.c_str());
            for (const HttpRequest& request : failed) {
                fail(request, failure);
            }
            return false;
        }
        return true;
    }

    void fail(const HttpRequest& request, const std::string& problem) {
        auto response = std::make_shared<HttpResponse>();
        response->request = request;
        response->error = problem;
        deliver(response);
    }

    // Until a request or shutdown comes; libcurl is opened for the first request alone.
    bool waitForFirstRequest() {
        std::unique_lock<std::mutex> lock(mutex);
        firstRequest.wait(lock, [this] { return isStopping.load() || !queued.empty(); });
        return !isStopping.load();
    }

    void run() {
        if (!waitForFirstRequest() || !startCurl()) {
            return;
        }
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
            curl->multiPerform(multi, &stillRunning);
            int messages = 0;
            while (CURLMsg* message = curl->multiInfoRead(multi, &messages)) {
                if (message->msg == CURLMSG_DONE) {
                    finish(message->easy_handle, message->data.result);
                }
            }
            curl->multiPoll(multi, nullptr, 0, kPollMs, nullptr);
        }
        // Cancelled: the transfers are dropped without a word to their callers.
        for (Transfer& transfer : running) {
            curl->multiRemoveHandle(multi, transfer.easy);
            curl->easyCleanup(transfer.easy);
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
    // Built before the exit hook is registered, so it outlives the worker at exit.
    MainThreadQueue::getInstance();
    m_impl->owner = this;
    m_impl->worker = std::thread([impl = m_impl.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    m_impl->isAlive->store(false);
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->isStopping.store(true);
        if (m_impl->multi != nullptr) {
            m_impl->curl->multiWakeup(m_impl->multi);
        }
    }
    m_impl->firstRequest.notify_all();
    if (m_impl->worker.joinable()) {
        m_impl->worker.join();
    }
    if (m_impl->multi != nullptr) {
        m_impl->curl->multiCleanup(m_impl->multi);
    }
}

void HttpClient::setUserAgent(const std::string& userAgent) {
    s_userAgent = userAgent;
}

void HttpClient::send(const HttpRequest& sent) {
    HttpRequest request = sent;
    if (request.userAgent.empty()) {
        request.userAgent = s_userAgent;
    }
    m_impl->pending.fetch_add(1);
    std::string problem = whyRequestRefused(request);
    if (problem.empty()) {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        if (!m_impl->failure.empty()) {
            problem = m_impl->failure;
        } else {
            m_impl->queued.push_back(request);
            if (m_impl->multi != nullptr) {
                m_impl->curl->multiWakeup(m_impl->multi);
            }
        }
    }
    if (!problem.empty()) {
        m_impl->fail(request, problem);
        return;
    }
    m_impl->firstRequest.notify_all();
}

size_t HttpClient::pendingCount() const {
    return m_impl->pending.load();
}

}  // namespace engine
