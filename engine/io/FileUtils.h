#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Finds resources and owns the writable directory. Main thread, except the const
/// readers, which are safe from any thread once the paths are set.
/// Failure style: lookups give an empty string or empty buffer and never throw.
class FileUtils {
public:
    static FileUtils* getInstance();

    /// The folder that holds the resource folders ("common", the profiles); the host sets it.
    /// A relative folder is made absolute against the current directory.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const;

    /// Replaces the list of search paths (relative to the resource root, or absolute).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;

    /// Full path of `filename`: the first search path that holds it, then the resource root
    /// itself; an absolute path that exists is returned as it is. Empty when none holds it.
    std::string fullPathForFilename(const std::string& filename) const;

    /// True if `path` (a full path, or a name found through fullPathForFilename) is a file.
    bool isFileExist(const std::string& path) const;

    /// Files larger than this are not read whole (a resource is far smaller).
    static constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

    /// Whole file as bytes; empty when it cannot be read, is not a regular file or holds
    /// more than `maxBytes` (one log line says which). `path` as for isFileExist.
    std::vector<unsigned char> getDataFromFile(const std::string& path,
                                               size_t maxBytes = kMaxFileBytes) const;

    /// Whole file as text; empty as for getDataFromFile.
    std::string getStringFromFile(const std::string& path, size_t maxBytes = kMaxFileBytes) const;

    /// The directory for files the game writes; the host sets it (--data). A relative
    /// folder is made absolute against the current directory; empty unsets it.
    void setWritablePath(const std::string& directory);

    /// The writable directory, ending with '/', created (with its parents) on first use.
    /// Empty when it is not set or cannot be created (one log line says why).
    std::string getWritablePath() const;

    /// Where the host looks for resources when it is given none: "assets" beside the program.
    static std::string getDefaultResourceRoot();

    /// Where the host keeps the game's files when it is given none: the folder `folderName`
    /// (the game's own, "brimble" say) under $XDG_DATA_HOME, or under ~/.local/share when that
    /// is unset, ending with '/'. Empty when neither is known.
    static std::string getDefaultWritablePath(const std::string& folderName);

private:
    FileUtils() = default;

    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace engine
