#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

/// One GET request. Settings with defaults (a settings struct, not a long argument list).
/// Timeouts are in whole seconds and must be at least 1; a request that breaks a limit
/// fails with an error text instead of being sent.
class HttpRequest {
public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    /// Runs on the main thread (through the main-thread queue) when the request ends.
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getResponseCallback() const { return m_callback; }

    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 30;
    size_t maxBodyBytes = 10 * 1024 * 1024;
    long maxRedirects = 5;
    /// The User-Agent header; empty: the client's (HttpClient::setUserAgent()), and none at
    /// all when that is empty too.
    std::string userAgent;

private:
    std::string m_url;
    std::string m_tag;
    Callback m_callback;
};

/// What came back. `isSucceed()` is true for a completed transfer with status 200-299; on
/// failure the error buffer says why ("HTTP status 404", a timeout, a refused address...),
/// and a body that broke the size limit is dropped, never handed out cut short.
class HttpResponse {
public:
    const HttpRequest& getHttpRequest() const { return request; }
    bool isSucceed() const { return succeed; }
    long getResponseCode() const { return responseCode; }
    const std::vector<char>& getResponseData() const { return data; }
    const std::string& getErrorBuffer() const { return error; }

    // Filled by the client (or by whoever hands a response to a call-back, such as a test).
    HttpRequest request;
    bool succeed = false;
    long responseCode = 0;
    std::vector<char> data;
    std::string error;
};

/// Asynchronous GET over libcurl on a worker thread: only http and https, TLS verified,
/// redirects limited, body size capped. Completions always run on the main thread. The
/// worker opens libcurl for the first request (CurlLibrary), so a game that sends nothing
/// never loads it; when it cannot be opened every request fails with the reason.
/// Requests still in flight at destroyInstance() are cancelled; their call-backs never run.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    /// The User-Agent header of requests sent from now on that name none of their own: the
    /// game's name, say; empty (the default) sends none. Main thread.
    static void setUserAgent(const std::string& userAgent);

    /// Queues `request`; its call-back runs later on the main thread, exactly once.
    void send(const HttpRequest& request);

    /// Requests sent whose call-back has not run yet (queued, running, or done and waiting
    /// for the main thread).
    size_t pendingCount() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
