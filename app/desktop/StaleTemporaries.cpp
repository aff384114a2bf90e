/*
 * Scans one folder for leftovers whose names end in a process id and deletes those whose process
 * no longer exists. isGone() decides from the id, and the caller's isOurs() has the last word on
 * ".tmp." files; write probes skip that question. A folder that cannot be opened gives 0.
 */
#include "StaleTemporaries.h"

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace stale_temporaries {
namespace {

constexpr const char* kTemporary = ".tmp.";
constexpr const char* kProbe = ".brimble-write-test-";

}  // namespace

bool isGone(const std::string& digits) {
    // Nine digits at most keep the value inside a 32-bit pid_t (999999999 is below 2147483647);
    // anything else counts as not gone, so its file stays.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    // Signal 0 only asks whether the process is there; EPERM means it is (another user's).
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

size_t remove(const std::string& folder, const std::function<bool(const std::string&)>& isOurs) {
    // Collected first and deleted afterwards, so the folder is not changed by this function while
    // it is being listed.
    std::vector<fs::path> stale;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        if (!entry.is_regular_file(kind)) {
            continue;
        }
        // The last marker counts: window.txt.tmp.4242 splits at 10 into window.txt and 4242.
        const size_t at = name.rfind(kTemporary);
        const std::string probe = kProbe;
        if (name.compare(0, probe.size(), probe) == 0) {
            if (isGone(name.substr(probe.size()))) {
                stale.push_back(entry.path());
            }
        } else if (at != std::string::npos && at > 0 &&
                   isGone(name.substr(at + std::string(kTemporary).size())) &&
                   isOurs(name.substr(0, at))) {
            stale.push_back(entry.path());
        }
    }
    size_t removed = 0;
    for (const fs::path& path : stale) {
        removed += fs::remove(path, error) ? 1 : 0;
    }
    return removed;
}

}  // namespace stale_temporaries
