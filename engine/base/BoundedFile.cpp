/*
 * Opens and reads files under a byte cap, reporting each outcome as a status plus a message.
 * Opening checks the descriptor rather than the path, so the file that was checked is the file
 * that is read. Each read adds to a running total; passing the cap or meeting a system error
 * closes the descriptor and keeps the message. The whole-file functions drive the same open and
 * read through one template, so both container types behave alike.
 */
#include "engine/base/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

template <typename Container>
FileReadStatus readWhole(const std::string& path, size_t maxBytes, Container& out,
                         std::string* problem) {
    out.clear();
    BoundedFile file;
    FileReadStatus status = file.open(path, maxBytes);
    if (status == FileReadStatus::Ok) {
        out.resize(file.getSize());
        size_t filled = 0;
        // One byte beyond the size seen at open, so a file that grew since is noticed.
        for (;;) {
            // Growing before the read keeps `out[filled]` valid, even for an empty file, and keeps
            // the request above zero, since a zero-byte read would look like the end. A 10-byte
            // file fills 10, grows to 65546, reads 0 and is trimmed back to 10.
            if (filled == out.size()) {
                out.resize(filled + 64 * 1024);
            }
            const size_t count = file.read(&out[filled], out.size() - filled, status);
            if (count == 0) {
                break;
            }
            filled += count;
        }
        out.resize(filled);
    }
    // A read that fails midway also discards the bytes before it, so no caller gets a partial
    // file.
    if (status != FileReadStatus::Ok) {
        out.clear();
    }
    if (problem != nullptr) {
        *problem = file.getProblem();
    }
    return status;
}

}  // namespace

BoundedFile::~BoundedFile() {
    close();
}

void BoundedFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Closes first, so a failed object holds no descriptor and later reads stop at their m_fd check.
FileReadStatus BoundedFile::fail(FileReadStatus status, const std::string& problem) {
    close();
    m_problem = problem;
    return status;
}

FileReadStatus BoundedFile::open(const std::string& path, size_t maxBytes) {
    close();
    m_path = path;
    m_size = 0;
    m_readSoFar = 0;
    m_maxBytes = maxBytes;
    m_problem.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    // O_NOCTTY: a terminal named by mistake must not become ours.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        // Copied at once, because building the message may change errno.
        const int error = errno;
        return fail(error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed,
                    "cannot open " + quoted(path) + ": " + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return fail(FileReadStatus::Failed,
                    "cannot read " + quoted(path) + ": " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail(FileReadStatus::NotRegular, quoted(path) + " is a folder, not a file");
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(FileReadStatus::NotRegular,
                    quoted(path) + " is not a regular file (a pipe, a device or a socket)");
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return fail(FileReadStatus::TooLarge,
                    quoted(path) + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    m_size = static_cast<size_t>(info.st_size);
    return FileReadStatus::Ok;
}

size_t BoundedFile::read(void* buffer, size_t count, FileReadStatus& status) {
    status = FileReadStatus::Ok;
    if (m_fd < 0) {
        status = FileReadStatus::Failed;
        // The message of an earlier failure is kept, as it names the real cause.
        if (m_problem.empty()) {
            m_problem = "cannot read " + quoted(m_path) + ": it is not open";
        }
        return 0;
    }
    // Never more than one byte past the cap: that byte is enough to know the file is too long.
    const size_t left = m_maxBytes - m_readSoFar;
    // With a cap of 100 and 100 bytes read, one more byte is requested: 0 back means the end, 1
    // means too large. At SIZE_MAX, adding one would wrap to 0 and look like the end.
    const size_t allowed = left == SIZE_MAX ? left : left + 1;
    const size_t wanted = count < allowed ? count : allowed;
    ssize_t got = -1;
    do {
        got = ::read(m_fd, buffer, wanted);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        status = fail(FileReadStatus::Failed,
                      "cannot read " + quoted(m_path) + ": " + std::strerror(errno));
        return 0;
    }
    m_readSoFar += static_cast<size_t>(got);
    // The bytes of this read are already in `buffer`, but the caller is told 0.
    if (m_readSoFar > m_maxBytes) {
        status = fail(FileReadStatus::TooLarge,
                      quoted(m_path) + " is larger than " + std::to_string(m_maxBytes) + " bytes");
        return 0;
    }
    return static_cast<size_t>(got);
}

FileReadStatus readBoundedFile(const std::string& path, size_t maxBytes,
                               std::vector<unsigned char>& out, std::string* problem) {
    return readWhole(path, maxBytes, out, problem);
}

FileReadStatus readBoundedFile(const std::string& path, size_t maxBytes, std::string& out,
                               std::string* problem) {
    return readWhole(path, maxBytes, out, problem);
}

}  // namespace engine
