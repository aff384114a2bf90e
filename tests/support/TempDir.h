#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

/// A fresh, uniquely named folder under the system's temporary directory, removed with
/// everything in it when the object goes away. Safe for tests running in parallel.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brimble-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempDir() {
        std::error_code error;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, error);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing separator (empty if it could not be made).
    const std::string& path() const { return m_path; }

    /// `relative` under the folder.
    std::string file(const std::string& relative) const { return m_path + "/" + relative; }

    /// Writes `contents` to `relative` (parents created) and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const {
        std::filesystem::path target = file(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return target.string();
    }

private:
    std::string m_path;
};

}  // namespace testsupport
