/*
 * Answers HTTP requests over loopback sockets with canned responses. The constructor binds and
 * starts the accept thread, which gives each connection its own thread; that thread reads one
 * request head, looks up its path, sends one response and closes. The routes and recorded heads
 * are shared between these threads and the caller under one mutex. Waits for input are short polls
 * that recheck the stop flag, so the destructor can join every thread.
 */
#include "engine/io/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace testsupport {
namespace {

int listenOnLoopback(int& port, bool listen) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(fd, 64) != 0)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // Port 0 in the bind lets the system choose, so the real port has to be read back from the
    // socket.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// One send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
// hung up into a false return instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    // If this fails, no thread starts and the port stays 0.
    m_listener = listenOnLoopback(m_port, true);
    if (m_listener >= 0) {
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting the flag under the mutex keeps a held connection from missing the notify between
        // checking the flag and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    // The acceptor goes first: until it has ended it may still add to m_connections.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void LoopbackHttpServer::route(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(answer);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LoopbackHttpServer::closedPort() {
    int port = 0;
    int fd = listenOnLoopback(port, false);
    if (fd >= 0)
        ::close(fd);
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Only this thread touches m_connections until the destructor joins it.
        m_connections.emplace_back([this, connection] { serve(connection); });
    }
}

std::vector<std::string> LoopbackHttpServer::headsFor(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A path not requested yet gives an empty list, and the lookup adds that empty entry to the
    // map.
    return m_heads[path];
}

void LoopbackHttpServer::serve(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && !m_stopping) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    if (head.find("\r\n\r\n") == std::string::npos) {
        ::close(connection);
        return;
    }
    ++m_requests;
    // For "GET /a HTTP/1.1" start is 4 and the next space is at 6, giving "/a". The method is not
    // looked at.
    size_t start = head.find(' ') + 1;
    std::string path = head.substr(start, head.find(' ', start) - start);

    Answer answer;
    answer.status = 404;
    answer.body = "no such page";
    {
        // The answer is copied out so that sending needs no lock and a later route() cannot change
        // it midway.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heads[path].push_back(head.substr(0, head.find("\r\n\r\n")));
        auto found = m_routes.find(path);
        if (found != m_routes.end())
            answer = found->second;
    }
    if (answer.isHeld) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waiting releases the mutex, so other connections are still served meanwhile.
        m_stopped.wait(lock, [this] { return m_stopping.load(); });
        ::close(connection);
        return;
    }
    std::string response =
        "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
    for (const std::string& header : answer.headers)
        response += header + "\r\n";
    response += "Connection: close\r\n";
    if (answer.isChunked) {
        response += "Transfer-Encoding: chunked\r\n\r\n";
        // A body of 40000 bytes goes out as chunks of 16384, 16384 and 7232, with the hexadecimal
        // sizes 4000, 4000 and 1c40; an empty one is just the closing zero chunk.
        const size_t chunk = 16 * 1024;
        for (size_t at = 0; at < answer.body.size(); at += chunk) {
            std::string part = answer.body.substr(at, chunk);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            response += size + part + "\r\n";
        }
        response += "0\r\n\r\n";
    } else {
        response +=
            "Content-Length: " + std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
    }
    sendAll(connection, response);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

}  // namespace testsupport
