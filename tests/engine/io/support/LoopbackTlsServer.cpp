/*
 * Makes a TLS context with a fresh self-signed certificate, listens on a loopback port and answers
 * connections one after another on a single thread. The constructor returns at the first step that
 * fails, leaving m_ready false and no thread running, and the destructor handles that half-built
 * state. The thread polls in 20 ms slices to notice m_stopping; the listener and the context are
 * released only after it is joined, since it uses both.
 */
#include "engine/io/support/LoopbackTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// A fresh key and a certificate for 127.0.0.1 that nobody has signed but itself.
bool addSelfSignedCertificate(SSL_CTX* context) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool ok = key != nullptr && certificate != nullptr;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago to an hour ahead, counted from start-up.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name. It has to be set before signing, because the
        // signature covers it.
        X509_set_issuer_name(certificate, name);
        ok = X509_sign(certificate, key, EVP_sha256()) > 0 &&
             SSL_CTX_use_certificate(context, certificate) == 1 &&
             SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    // The context holds its own references by now, so the local ones go on success and failure
    // alike; both calls accept null.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace

LoopbackTlsServer::LoopbackTlsServer() {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // Stored before the check, so that the destructor frees the context even when the certificate
    // could not be made.
    m_context = context;
    if (context == nullptr || !addSelfSignedCertificate(context)) {
        return;
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    m_port = ntohs(address.sin_port);
    m_ready = true;
    m_thread = std::thread([this] { serve(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

std::string LoopbackTlsServer::url() const {
    return "https://127.0.0.1:" + std::to_string(m_port) + "/";
}

void LoopbackTlsServer::serve() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Counted before the handshake, so a client that refuses the certificate still shows up in
        // connectionCount().
        ++m_connections;
        // Short socket timeouts keep a stalled handshake from holding up the test's end.
        timeval timeout{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        SSL* tls = SSL_new(static_cast<SSL_CTX*>(m_context));
        SSL_set_fd(tls, connection);
        if (SSL_accept(tls) == 1) {
            char request[4096];
            SSL_read(tls, request, sizeof request);
            static const char answer[] =
                "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\ntrusted";
            // The size less one leaves out the string's closing zero byte; the body is the 7 bytes
            // that Content-Length promises.
            SSL_write(tls, answer, sizeof answer - 1);
            SSL_shutdown(tls);
        }
        SSL_free(tls);
        ::close(connection);
    }
}

}  // namespace testsupport
