#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// A small HTTP/1.1 server on 127.0.0.1 at a port the system picks, serving canned answers
/// by path, one thread per connection. Stops (and releases every held answer) when destroyed.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra "Name: value" lines
        bool isChunked = false;            // send the body without a Content-Length
        bool isHeld = false;               // never answer; hold the connection until stopped

        static Answer with(int status, std::string body) {
            Answer answer;
            answer.status = status;
            answer.body = std::move(body);
            return answer;
        }
        static Answer chunked(std::string body) {
            Answer answer = with(200, std::move(body));
            answer.isChunked = true;
            return answer;
        }
        static Answer redirect(const std::string& location) {
            Answer answer = with(302, "");
            answer.headers.push_back("Location: " + location);
            return answer;
        }
        static Answer held() {
            Answer answer;
            answer.isHeld = true;
            return answer;
        }
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Serves `answer` for GET `path`; unknown paths get 404.
    void route(const std::string& path, Answer answer);

    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    int port() const { return m_port; }

    /// Requests received so far (whole request heads read).
    int requestCount() const { return m_requests.load(); }
    /// The heads of the requests received for `path`, in order (request line and headers).
    std::vector<std::string> headsFor(const std::string& path);

    /// A loopback port that nothing listens on (bound, then closed).
    static int closedPort();

private:
    void acceptLoop();
    void serve(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<std::string, Answer> m_routes;
    std::map<std::string, std::vector<std::string>> m_heads;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}  // namespace testsupport
