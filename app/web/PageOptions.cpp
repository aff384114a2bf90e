#include "PageOptions.h"

#include "HostOptions.h"
#include "engine/sdl/DisplayQuery.h"

#include <cmath>

namespace page_options {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// As a form's fields are written: %XX a byte, + a space; a stray % stays itself.
std::string decode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

std::vector<std::string> argumentsOf(const std::string& query) {
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string field = query.substr(start, end - start);
        if (!field.empty()) {
            const size_t equals = field.find('=');
            arguments.push_back("--" + (equals == std::string::npos
                                            ? decode(field)
                                            : decode(field.substr(0, equals)) + "=" +
                                                  decode(field.substr(equals + 1))));
        }
        start = end + 1;
    }
    return arguments;
}

std::string whyRefused(const HostOptions& options) {
    const char* refused = options.headless                  ? "headless"
                          : !options.dataDirectory.empty()  ? "data"
                          : !options.assetDirectory.empty() ? "assets"
                          : !options.screenshotPath.empty() ? "screenshot"
                          : !options.scriptPath.empty()     ? "script"
                          : !options.recordPath.empty()     ? "record"
                          : !options.replayPath.empty()     ? "replay"
                          : options.resetData               ? "reset-data"
                                                            : nullptr;
    if (refused == nullptr) {
        return {};
    }
    return std::string("\"") + refused +
           "\" is not for a page: its data lives in the browser, its assets come with it, and "
           "it always draws in its canvas";
}

engine::Size frameFor(const engine::Size& viewport, float ratio, const engine::Size& shape,
                      const engine::Size* given) {
    if (given != nullptr) {
        return *given;
    }
    const engine::Size pixels(std::floor(viewport.width * ratio),
                              std::floor(viewport.height * ratio));
    return engine::display_query::largestFrameFitting(pixels, shape);
}

}  // namespace page_options
