/*
 * Refuses a --record path that lands on another file of the run or on one of the game's own, and
 * works out where links lead. Two comparisons work together: inodes catch hard links between files
 * that exist, resolved paths catch files not created yet. whyRefused() returns the first reason it
 * meets and only looks; it writes nothing.
 */
#include "RecordTarget.h"

#include "GameFiles.h"
#include "HostOptions.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace record_target {
namespace {

fs::path resolved(const std::string& path) {
    std::error_code error;
    fs::path place = fs::absolute(path, error);
    // Each round resolves the folder part and follows one link in the last name; the bound of 40
    // ends a circle of links, such as a to b to a.
    for (int links = 0; links < 40; ++links) {
        const fs::path within = fs::weakly_canonical(place.parent_path(), error);
        place = (error ? place.parent_path() : within) / place.filename();
        if (!fs::is_symlink(fs::symlink_status(place, error))) {
            break;
        }
        const fs::path target = fs::read_symlink(place, error);
        if (error) {
            break;
        }
        // A relative target counts from the link's own folder: /a/rec pointing to ../b/x becomes
        // /a/../b/x, and the next round turns the folder into /b.
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    return place.lexically_normal();
}

// The same file: one inode, whatever the names (hard links included).
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // A file that cannot be examined gives false, which leaves the answer to the path comparison
    // in samePlace().
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool samePlace(const std::string& a, const std::string& b) {
    return sameFile(a, b) || resolved(a) == resolved(b);
}

}  // namespace

std::string placeOf(const std::string& path) {
    return resolved(path).string();
}

std::string whyRefused(const HostOptions& options, const std::string& dataFolder) {
    const std::string& record = options.recordPath;
    const std::pair<const char*, const std::string*> others[] = {
        {"--script", &options.scriptPath},
        {"--replay", &options.replayPath},
        {"--screenshot", &options.screenshotPath},
    };
    for (const auto& [option, path] : others) {
        if (!path->empty() && samePlace(record, *path)) {
            return "--record " + record + " is the " + option + " file of the same run (" + *path +
                   "); record into another file";
        }
    }
    std::error_code error;
    const fs::path place = resolved(record);
    if (fs::is_directory(place, error)) {
        return "--record " + record + " is a folder; name a file in it";
    }
    if (dataFolder.empty()) {
        return {};
    }
    const fs::path folder = fs::weakly_canonical(dataFolder, error);
    const std::string name = place.filename().string();
    // Matched by name, so a game file that does not exist yet is refused too; the loop below needs
    // an inode on both sides.
    if (place.parent_path() == folder && GameFiles::isGamesFile(name)) {
        return "--record " + record + " is the game's own " + name + " in its data folder " +
               dataFolder + "; record into another file";
    }
    // A hard link elsewhere to one of the game's files is the same file.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string inside = entry.path().filename().string();
        if (GameFiles::isGamesFile(inside) && sameFile(record, entry.path().string())) {
            return "--record " + record + " is the game's own " + inside + " in its data folder " +
                   dataFolder + "; record into another file";
        }
    }
    return {};
}

}  // namespace record_target
