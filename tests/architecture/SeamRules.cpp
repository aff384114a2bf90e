/*
 * Finds where SDL, or the backend's private headers, are used outside their place. Two filters go
 * over includes already read from the tree and return the offending ones in input order, judging
 * by path prefixes. A separate scan takes the text of a file, blanks comments and literals, and
 * then splits the rest into words to pick out SDL names. Nothing is kept between calls, and an
 * empty result means the rule holds.
 */
#include "SeamRules.h"

#include <algorithm>
#include <cctype>

namespace architecture {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// `text` with its comments and string and character literals blanked, lines kept.
std::string codeOf(const std::string& text) {
    std::string code = text;
    size_t at = 0;
    while (at < code.size()) {
        // Comments and literals are handled in one left-to-right pass, so whichever opens first
        // wins: a // inside a string starts no comment.
        if (code.compare(at, 2, "//") == 0) {
            while (at < code.size() && code[at] != '\n') {
                code[at++] = ' ';
            }
        } else if (code.compare(at, 2, "/*") == 0) {
            const size_t end = code.find("*/", at + 2);
            // An unclosed comment blanks the rest of the text.
            const size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; at < stop; ++at) {
                if (code[at] != '\n') {
                    code[at] = ' ';
                }
            }
        } else if (code[at] == '"' || code[at] == '\'') {
            const char quote = code[at++];
            // A line end also closes the literal, so a stray quote affects only its own line.
            while (at < code.size() && code[at] != quote && code[at] != '\n') {
                // Blanks the backslash here and the escaped character below, so \" does not end
                // the string.
                if (code[at] == '\\' && at + 1 < code.size()) {
                    code[at++] = ' ';
                }
                code[at++] = ' ';
            }
            ++at;
        } else {
            ++at;
        }
    }
    return code;
}

bool isWordCharacter(char c) {
    // The cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

bool isSdlInclude(const Include& include) {
    return startsWith(include.name, "SDL.h") || startsWith(include.name, "SDL_") ||
           startsWith(include.name, "SDL2/");
}

std::vector<Include> sdlIncludesOutsideTheBackend(const std::vector<Include>& includes,
                                                  const std::vector<std::string>& allowed) {
    std::vector<Include> found;
    for (const Include& include : includes) {
        const bool exempt =
            startsWith(include.file, kBackend) || startsWith(include.file, "tests/") ||
            std::find(allowed.begin(), allowed.end(), include.file) != allowed.end();
        if (isSdlInclude(include) && !exempt) {
            found.push_back(include);
        }
    }
    return found;
}

std::vector<Include> backendInternalsReachedFromOutside(const std::vector<Include>& includes) {
    std::vector<Include> found;
    for (const Include& include : includes) {
        const bool inside =
            startsWith(include.file, kBackend) || startsWith(include.file, "tests/engine/sdl/");
        // Tests the resolved path, so a relative spelling is caught as well.
        if (startsWith(include.resolved, kBackendInternals) && !inside) {
            found.push_back(include);
        }
    }
    return found;
}

std::vector<std::string> sdlNamesIn(const std::string& text) {
    static const std::vector<std::string> prefixes = {"SDL_",  "TTF_",  "Mix_", "IMG_",
                                                      "_TTF_", "_Mix_", "_SDL_"};
    const std::string code = codeOf(text);
    std::vector<std::string> names;
    size_t at = 0;
    while (at < code.size()) {
        if (!isWordCharacter(code[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < code.size() && isWordCharacter(code[end])) {
            ++end;
        }
        const std::string word = code.substr(at, end - at);
        const bool sdl = std::any_of(prefixes.begin(), prefixes.end(), [&word](const auto& p) {
            // The name must be longer than the prefix, so a bare SDL_ is not counted.
            return startsWith(word, p) && word.size() > p.size();
        });
        if (sdl && std::find(names.begin(), names.end(), word) == names.end()) {
            names.push_back(word);
        }
        at = end;
    }
    return names;
}

}  // namespace architecture
