#pragma once

#include <string>
#include <utility>
#include <vector>

namespace architecture {

/// One `#include` line of the tree.
struct Include {
    /// The including file, relative to the tree's root ("engine/scene/Node.cpp").
    std::string file;
    int line = 0;
    /// What the line names, as written ("engine/base/Log.h", "SDL.h").
    std::string name;
    /// True for <...>, false for "...".
    bool angled = false;
    /// The file it names, relative to the root; empty when it is not a file of the tree
    /// (a system or library header, or a file made by the build).
    std::string resolved;
};

/// Every include of every C++ file (.h, .hpp, .cpp, .cc) under `folders` of the tree at
/// `root`. A name is looked for beside the including file first, then under each of
/// `searchRoots` (relative to `root`, "" for the root itself), in order.
std::vector<Include> readIncludes(const std::string& root, const std::vector<std::string>& folders,
                                  const std::vector<std::string>& searchRoots);

/// Every C++ file under `folders` of the tree at `root`, relative to it.
std::vector<std::string> listSources(const std::string& root,
                                     const std::vector<std::string>& folders);

/// An include that points up `order`.
struct BackArrow {
    Include include;
    std::string fromLayer;
    std::string toLayer;
};

/// The includes that reach a layer listed after their own file's layer in `order` (lowest
/// first), leaving out those whose (file, layer reached) is in `kept`. Includes of files in
/// no layer, and of names outside the tree, are not judged.
std::vector<BackArrow> findBackArrows(const std::vector<Include>& includes,
                                      const std::vector<std::string>& order,
                                      const std::vector<std::pair<std::string, std::string>>& kept);

/// The layer of `file` (relative to the root): the longest of `layers` that is a folder
/// holding it, or that names it; empty when none does.
std::string layerOf(const std::string& file, const std::vector<std::string>& layers);

}  // namespace architecture
