#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

/// The libcurl functions the HTTP client calls, from a libcurl opened at run time.
///
/// libcurl and the thirty-odd libraries it brings (TLS, LDAP, SSH, IDN, compression) cost a
/// start about 15 ms to load and bind, for a client that most games never use: only an
/// avatar download sends anything. So the library is opened by the HTTP client's worker on
/// its first request, off the main thread, and a game that sends nothing never loads it.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiPerform)(CURLM* multi, int* stillRunning) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* messagesLeft) = nullptr;
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs,
                           int* ready) = nullptr;
    CURLMcode (*multiWakeup)(CURLM* multi) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;

    /// The system's libcurl ("libcurl.so.4"), opened once and kept for the life of the
    /// process, its global state set up; null when it cannot be opened or lacks one of the
    /// functions above, with the reason in `error`. Thread-safe.
    static const CurlLibrary* get(std::string& error);
    /// The library called `name` opened the same way (its handle is never closed: libcurl
    /// keeps threads and handlers of its own); null, with the reason in `error`, when it
    /// cannot be opened or lacks a function.
    static std::unique_ptr<CurlLibrary> open(const char* name, std::string& error);
};

}  // namespace engine
