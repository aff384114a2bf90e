#include "engine/base/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* problem) {
    // A name of this process's own, so two games writing at once never share one.
    const std::string temporary = path + ".tmp." + std::to_string(::getpid());
    const auto fail = [&](const char* what, int error) {
        if (problem != nullptr) {
            *problem = std::string("cannot ") + what + " \"" + path + "\": " + std::strerror(error);
        }
        std::remove(temporary.c_str());
        return false;
    };
    // Made afresh: whatever an earlier run left under the name (a link, a FIFO that would
    // block the open) is not written through.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("create", errno);
    }
    const bool written = writeAll(fd, static_cast<const unsigned char*>(data), size);
    int error = errno;
    const bool synced = written && ::fsync(fd) == 0;
    if (written && !synced) {
        error = errno;
    }
    const bool closed = ::close(fd) == 0;
    if (synced && !closed) {
        error = errno;
    }
    if (!written || !synced || !closed) {
        return fail("write", error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("write", errno);
    }
    return true;
}

}  // namespace engine
