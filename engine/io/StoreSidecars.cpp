#include "engine/io/StoreSidecars.h"

#include "engine/base/AtomicWrite.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace store_sidecars {
namespace {

// A journal of a store of a handful of keys is a few pages; the store refuses larger files.
constexpr size_t kMaxSidecarBytes = 64u * 1024 * 1024;

// As this process would be let write (its effective ids), not as its real user would.
bool canWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The sidecar's bytes under the same name in a file of this process's own: written whole
// beside it and renamed over it, so a crash leaves one or the other.
bool replaceByOwnCopy(const std::string& sidecar, std::string& problem) {
    std::vector<unsigned char> bytes;
    if (readBoundedFile(sidecar, kMaxSidecarBytes, bytes, &problem) != FileReadStatus::Ok) {
        return false;
    }
    return writeFileAtomically(sidecar, bytes.data(), bytes.size(), &problem);
}

}  // namespace

std::string whyNotWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};  // a fresh store is made writable
    }
    if (canWrite(path)) {
        return {};
    }
    const int error = errno;
    return error == EACCES ? std::string("the file is read-only")
                           : std::string("the file cannot be written: ") + std::strerror(error);
}

void makeWritable(const std::string& path) {
    struct stat store {};
    if (::stat(path.c_str(), &store) != 0 || !canWrite(path)) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string sidecar = path + suffix;
        struct stat info {};
        if (::lstat(sidecar.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || canWrite(sidecar)) {
            continue;
        }
        if (::chmod(sidecar.c_str(), store.st_mode & 07777) == 0 && canWrite(sidecar)) {
            log("UserDefault: \"%s\" was read-only beside a writable store; made writable again",
                sidecar.c_str());
            continue;
        }
        // Not ours to change (left by another user, or by root through sudo).
        std::string problem;
        if (replaceByOwnCopy(sidecar, problem)) {
            log("UserDefault: \"%s\" was read-only and another user's; replaced by a writable "
                "copy",
                sidecar.c_str());
        } else {
            logWarning(
                "UserDefault: \"%s\" is read-only and cannot be made writable (%s); "
                "settings may not be saved until it is made writable",
                sidecar.c_str(), problem.c_str());
        }
    }
}

}  // namespace store_sidecars
}  // namespace engine
