/*
 * Screens a GET request before it is sent. The checks run in a fixed order and the first that
 * fails supplies the text, so an empty result means that none of them objected. The web client's
 * send() copies that text into the response's error and completes the request without fetching.
 */
#include "engine/io/HttpRequestCheck.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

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

}  // namespace

std::string whyRequestRefused(const HttpRequest& request) {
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
    // Zero is accepted here, unlike for the limits above.
    if (request.maxRedirects < 0) {
        return "the redirect limit cannot be negative";
    }
    return {};
}

}  // namespace engine
