/*
 * Resolves resource names to full paths, reads whole files through a size limit, and works out and
 * creates the directory the game writes to. Reads and existence tests go through
 * fullPathForFilename, which combines the resource root and the search paths held by the single
 * instance. Both should be set before the first lookup. Each lookup asks the file system afresh,
 * so files that appear or vanish are noticed.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

// The empty test comes first because front() on an empty string is undefined.
bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// Joins without doubling the separator, so the paths we hand out look like the ones
// people type ("root/common/a.png", never "root//common/a.png").
std::string join(const std::string& directory, const std::string& name) {
    // With no directory the name stays relative; adding a separator would turn "a.png" into
    // "/a.png", at the file system's root.
    if (directory.empty()) {
        return name;
    }
    if (directory.back() == '/') {
        return directory + name;
    }
    return directory + '/' + name;
}

// The error_code form keeps a missing or unreachable path from throwing; it simply counts as no
// file. Directories give false, and symbolic links are followed.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Empty stays empty, since getWritablePath reads that as unset. A relative folder is fixed against
// the current directory now, so a later change of directory does not move it: "../data" set from
// "/opt/game" becomes "/opt/data".
std::string makeAbsolute(const std::string& directory) {
    if (directory.empty() || isAbsolute(directory)) {
        return directory;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(directory, error);
    return error ? directory : absolute.lexically_normal().string();
}

// Through the bounded reader: a resource swapped for a FIFO or a huge file must not stall or
// flood the game.
template <typename Container>
bool readWholeFile(const std::string& path, size_t maxBytes, Container& out) {
    std::string problem;
    if (readBoundedFile(path, maxBytes, out, &problem) != FileReadStatus::Ok) {
        logWarning("FileUtils: %s", problem.c_str());
        return false;
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    m_resourceRoot = makeAbsolute(directory);
}

const std::string& FileUtils::getResourceRoot() const {
    return m_resourceRoot;
}

// Relative entries are stored as given and joined to the root at lookup, so a later
// setResourceRoot moves them too.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolute(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    // List order decides between files of the same name. With root "/g" and paths "hd" and "/x",
    // "a.png" is tried as "/g/hd/a.png", "/x/a.png" and last "/g/a.png".
    for (const std::string& searchPath : m_searchPaths) {
        std::string directory =
            isAbsolute(searchPath) ? searchPath : join(m_resourceRoot, searchPath);
        std::string candidate = join(directory, filename);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    std::string candidate = join(m_resourceRoot, filename);
    return isRegularFile(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& path,
                                                      size_t maxBytes) const {
    std::vector<unsigned char> data;
    // A name that resolves to nothing is an ordinary miss that callers test for, so only
    // a file that is there but will not read earns a log line.
    std::string fullPath = fullPathForFilename(path);
    if (!fullPath.empty()) {
        readWholeFile(fullPath, maxBytes, data);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path, size_t maxBytes) const {
    std::string text;
    std::string fullPath = fullPathForFilename(path);
    if (!fullPath.empty()) {
        readWholeFile(fullPath, maxBytes, text);
    }
    return text;
}

void FileUtils::setWritablePath(const std::string& directory) {
    m_writablePath = makeAbsolute(directory);
}

std::string FileUtils::getWritablePath() const {
    if (m_writablePath.empty()) {
        return {};
    }
    std::error_code error;
    // The return value is no guide, being false also when the directory already exists, so the
    // error code is tested instead.
    fs::create_directories(m_writablePath, error);
    // If creation failed, || skips the second check, which would overwrite the error that the log
    // line needs.
    if (error || !fs::is_directory(m_writablePath, error)) {
        logError("FileUtils: cannot use \"%s\" as the writable directory: %s",
                 m_writablePath.c_str(), error ? error.message().c_str() : "not a directory");
        return {};
    }
    return m_writablePath.back() == '/' ? m_writablePath : m_writablePath + '/';
}

std::string FileUtils::getDefaultResourceRoot() {
    std::error_code error;
    // On Linux this link names the running program, so the result does not depend on the current
    // directory: "/opt/game/run" gives "/opt/game/assets".
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return "assets";
    }
    return (program.parent_path() / "assets").string();
}

std::string FileUtils::getDefaultWritablePath(const std::string& folderName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (dataHome != nullptr && isAbsolute(dataHome)) {
        return join(dataHome, folderName + "/");
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && isAbsolute(home)) {
        return join(home, ".local/share/" + folderName + "/");
    }
    return {};
}

}  // namespace engine
