#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace proof {

/// A server on 127.0.0.1 (a port the system picks) that answers every request with the
/// misbehaviour it was made with. Each answer stops by itself after `limit`, or as soon as the
/// client hangs up, so a test never leaves it running.
class HostileServer {
public:
    /// Writes to the client; false once the client is gone or the server is stopping.
    using Send = std::function<bool(const std::string& bytes)>;
    /// Plays one answer on a connection whose request has been read.
    using Behaviour = std::function<void(const Send& send)>;

    explicit HostileServer(Behaviour behaviour,
                           std::chrono::seconds limit = std::chrono::seconds(8))
        : m_behaviour(std::move(behaviour)), m_limit(limit) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~HostileServer() {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// 0 when the server could not start.
    int port() const { return m_port; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// Requests that reached the server.
    int requestCount() const { return m_requests; }

private:
    void serve() {
        while (!m_stopping) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            timeval wait{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // Read the request head; the answer does not depend on it.
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                head.append(buffer, static_cast<size_t>(got));
            }
            ++m_requests;
            const auto until = std::chrono::steady_clock::now() + m_limit;
            const Send send = [&](const std::string& bytes) {
                if (m_stopping || std::chrono::steady_clock::now() > until) {
                    return false;
                }
                size_t sent = 0;
                while (sent < bytes.size()) {
                    const ssize_t put =
                        ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                    if (put <= 0) {
                        return false;
                    }
                    sent += static_cast<size_t>(put);
                }
                return true;
            };
            m_behaviour(send);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    Behaviour m_behaviour;
    std::chrono::seconds m_limit;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace proof
