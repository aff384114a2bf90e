#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// How opening or reading a file from outside the program ended.
enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

/// A file that came from outside the program (a script, a score file, a picture, a store),
/// opened so that no file can stall or flood the game: the open never blocks (a FIFO or a
/// device waits for nobody), only a regular file is taken, and no more than `maxBytes` are
/// ever read from it, even from a file that grows while it is read. Every game read of such
/// a file goes through here. One thread at a time per object.
class BoundedFile {
public:
    BoundedFile() = default;
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    /// Opens `path` for reading. Anything but Ok leaves the object closed, with
    /// getProblem() saying why in words.
    [[nodiscard]] FileReadStatus open(const std::string& path, size_t maxBytes);

    /// Reads up to `count` bytes into `buffer`: the number read, 0 at the end of the file.
    /// Reading past the cap ends with TooLarge in `status`; an error with Failed.
    size_t read(void* buffer, size_t count, FileReadStatus& status);

    /// The size the file had when it was opened, in bytes.
    size_t getSize() const { return m_size; }

    /// Why the last open or read failed: "\"PATH\" is not a regular file", "... is larger
    /// than N bytes", or the system's error text; empty after success.
    const std::string& getProblem() const { return m_problem; }

    void close();

private:
    FileReadStatus fail(FileReadStatus status, const std::string& problem);

    int m_fd = -1;
    std::string m_path;
    size_t m_size = 0;
    size_t m_maxBytes = 0;
    size_t m_readSoFar = 0;
    std::string m_problem;
};

/// The whole of `path` into `out` (emptied on failure), through a BoundedFile of `maxBytes`.
/// `problem`, when given, receives getProblem().
[[nodiscard]] FileReadStatus readBoundedFile(const std::string& path, size_t maxBytes,
                                             std::vector<unsigned char>& out,
                                             std::string* problem = nullptr);

/// The same, as text.
[[nodiscard]] FileReadStatus readBoundedFile(const std::string& path, size_t maxBytes,
                                             std::string& out, std::string* problem = nullptr);

}  // namespace engine
