#include "InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string InstallLayout::programDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

std::vector<std::string> InstallLayout::assetCandidates(const std::string& programDirectory) {
    const fs::path here(programDirectory);
    // lexically_normal keeps the paths readable in error lines ("/usr/share/...", not
    // "/usr/bin/../share/...").
    return {(here / "assets").lexically_normal().string(),
            (here / ".." / "share" / "brimble" / "assets").lexically_normal().string()};
}

std::string InstallLayout::findAssets(const std::string& programDirectory) {
    std::error_code error;
    for (const std::string& candidate : assetCandidates(programDirectory)) {
        if (fs::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}
