/*
 * Collects the include directives of a source tree and finds those that go against a given order
 * of layers. readIncludes() walks the files from listSources(), parses them line by line and
 * resolves each name to a file in the tree where it can. findBackArrows() then maps both ends of
 * an include to layers with layerOf() and reports those whose target stands later in the order
 * than the including file. Paths are relative to the root with '/' between parts, and layer names
 * must have the same form because they are compared as text.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace architecture {
namespace {

bool isSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// The name of an include directive on `line`, or false when the line is none.
bool parseInclude(const std::string& line, std::string& name, bool& angled) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return false;
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
        return false;
    }
    // Requiring a quote or '<' next also rejects longer words: in "#include_next" the character
    // found here is '_'.
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) {
        return false;
    }
    angled = line[at] == '<';
    const size_t end = line.find(angled ? '>' : '"', at + 1);
    if (end == std::string::npos) {
        return false;
    }
    // In `#include "a.h"` the quotes are at 9 and 13, so three characters are taken from 10 on.
    name = line.substr(at + 1, end - at - 1);
    return true;
}

// `path` relative to `root` when it is a regular file inside the tree; empty otherwise.
std::string inTree(const fs::path& root, const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return {};
    }
    // Links and ".." are resolved before the comparison, so `root` must be canonical too. A file
    // that really lies outside then starts with ".." and is dropped.
    const fs::path relative = fs::weakly_canonical(path, error).lexically_relative(root);
    std::string text = relative.generic_string();
    if (text.empty() || text.rfind("..", 0) == 0) {
        return {};
    }
    return text;
}

}  // namespace

std::vector<std::string> listSources(const std::string& root,
                                     const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        const fs::path base = fs::path(root) / folder;
        if (!fs::is_directory(base, error)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(base, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (error) {
                break;
            }
            if (it->is_regular_file(error) && isSource(it->path())) {
                files.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Include> readIncludes(const std::string& root, const std::vector<std::string>& folders,
                                  const std::vector<std::string>& searchRoots) {
    std::error_code error;
    const fs::path canonicalRoot = fs::canonical(root, error);
    std::vector<Include> includes;
    for (const std::string& file : listSources(root, folders)) {
        std::ifstream in(fs::path(root) / file);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            Include include;
            if (!parseInclude(text, include.name, include.angled)) {
                continue;
            }
            include.file = file;
            include.line = number;
            // A quoted name is tried beside the including file first, as preprocessors do. An
            // angled one goes straight to the search roots.
            if (!include.angled) {
                include.resolved = inTree(
                    canonicalRoot, canonicalRoot / fs::path(file).parent_path() / include.name);
            }
            // The first search root that has the file wins. A name found nowhere, such as a system
            // header, keeps an empty `resolved`, which findBackArrows() skips.
            for (size_t i = 0; include.resolved.empty() && i < searchRoots.size(); ++i) {
                include.resolved =
                    inTree(canonicalRoot, canonicalRoot / searchRoots[i] / include.name);
            }
            includes.push_back(include);
        }
    }
    return includes;
}

std::string layerOf(const std::string& file, const std::vector<std::string>& layers) {
    std::string best;
    for (const std::string& layer : layers) {
        // The '/' check keeps "src/text" from claiming "src/textual/a.h".
        const bool holds = file == layer ||
                           (file.size() > layer.size() &&
                            file.compare(0, layer.size(), layer) == 0 && file[layer.size()] == '/');
        // The longest match wins whatever the order of the list: with "src" and "src/text", the
        // file "src/text/a.h" belongs to "src/text".
        if (holds && layer.size() > best.size()) {
            best = layer;
        }
    }
    return best;
}

std::vector<BackArrow> findBackArrows(
    const std::vector<Include>& includes, const std::vector<std::string>& order,
    const std::vector<std::pair<std::string, std::string>>& kept) {
    auto rank = [&order](const std::string& layer) {
        return std::find(order.begin(), order.end(), layer) - order.begin();
    };
    std::vector<BackArrow> arrows;
    for (const Include& include : includes) {
        const std::string from = layerOf(include.file, order);
        const std::string to = layerOf(include.resolved, order);
        // With the order base, scene, app, a base file including app has ranks 0 and 2 and goes on
        // to the next check. The reverse, or an include within one layer, is skipped.
        if (from.empty() || to.empty() || rank(to) <= rank(from)) {
            continue;
        }
        // An exception pairs one file with one target layer, so it covers all includes from that
        // file into that layer and no others.
        const bool isKept =
            std::find(kept.begin(), kept.end(), std::make_pair(include.file, to)) != kept.end();
        if (!isKept) {
            arrows.push_back({include, from, to});
        }
    }
    return arrows;
}

}  // namespace architecture
