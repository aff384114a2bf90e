#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

/// An HTTPS server on 127.0.0.1 with a self-signed certificate made at start-up: every
/// request that gets through the handshake is answered "200 trusted". A client that checks
/// certificates must refuse it.
class LoopbackTlsServer {
public:
    LoopbackTlsServer();
    ~LoopbackTlsServer();
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    /// False when OpenSSL could not make the certificate or the socket.
    bool isReady() const { return m_ready; }
    /// "https://127.0.0.1:<port>/".
    std::string url() const;
    /// Handshakes started (connections accepted).
    int connectionCount() const { return m_connections.load(); }

private:
    void serve();

    void* m_context = nullptr;  // SSL_CTX
    int m_listener = -1;
    int m_port = 0;
    bool m_ready = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

}  // namespace testsupport
