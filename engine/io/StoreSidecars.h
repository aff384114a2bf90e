#pragma once

#include <string>

namespace engine {

/// The files SQLite keeps beside a store in WAL mode ("-wal", "-shm"), as the settings store
/// meets them before it opens its file. SQLite makes them with the store's own permissions,
/// so a launch on a read-only store would leave read-only ones behind, which break every
/// save once the store is writable again.
namespace store_sidecars {

/// Why the store at `path` cannot take writes ("the file is read-only", or the system's
/// reason), found without opening it, so that nothing is made beside it; empty when it can,
/// or does not exist yet.
std::string whyNotWritable(const std::string& path);

/// Beside a store that can take writes, makes a "-wal" or "-shm" that cannot writable again:
/// given the store's permissions when it is ours, else replaced by a copy of itself that is
/// ours (so nothing in the journal is lost). One log line for each mended; a warning when
/// one cannot be.
void makeWritable(const std::string& path);

}  // namespace store_sidecars
}  // namespace engine
