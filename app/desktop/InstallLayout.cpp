/*
 * Works out the asset folder from the location of the running executable, by trying a short
 * ordered list of paths built from the program's directory.
 */
#include "InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

#ifndef BRIMBLE_ASSETS_FROM_PROGRAM
#error "BRIMBLE_ASSETS_FROM_PROGRAM comes from the install rules (cmake/BrimbleInstall.cmake)"
#endif

std::string InstallLayout::programDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the candidates become relative to the working directory.
    return error ? std::string(".") : self.parent_path().string();
}

std::vector<std::string> InstallLayout::assetCandidates(const std::string& programDirectory) {
    const fs::path here(programDirectory);
    // lexically_normal keeps the paths readable in error lines ("/usr/share/...", not
    // "/usr/games/../share/...").
    return {(here / "assets").lexically_normal().string(),
            (here / BRIMBLE_ASSETS_FROM_PROGRAM).lexically_normal().string()};
}

std::string InstallLayout::findAssets(const std::string& programDirectory) {
    std::error_code error;
    for (const std::string& candidate : assetCandidates(programDirectory)) {
        // With an error_code this call does not throw, so an unreadable candidate is passed over
        // like a missing one.
        if (fs::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}
