#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Writes `size` bytes to `path` so that the file appears whole under its name or not at
/// all: written to a temporary name beside it (in the same folder, so the rename cannot cross
/// file systems), synced, closed, then renamed over `path`. Every error on the way (a full
/// disk, a file-size limit, a failing close) is caught, and the temporary file is removed.
/// False with `problem` saying why when the file could not be written.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                                       std::string* problem = nullptr);

}  // namespace engine
