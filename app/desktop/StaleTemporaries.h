#pragma once

#include <cstddef>
#include <functional>
#include <string>

/// What writes of a killed game leave behind: "<name>.tmp.<pid>" (a file being written whole
/// beside its name, as engine::writeFileAtomically and the recorder do) and the data folder's
/// write probe ".brimble-write-test-<pid>". Left by every kill, they pile up; a start removes
/// those whose process is gone. One whose process id is in use again, by any process, is
/// left for a later start.
namespace stale_temporaries {

/// Removes, in `folder`, every "<name>.tmp.<pid>" for which `isOurs(name)` holds and every
/// write probe, when process <pid> is gone; the number removed.
size_t remove(const std::string& folder, const std::function<bool(const std::string&)>& isOurs);

/// True when no process has the id that `digits` spells (a decimal number above 0).
bool isGone(const std::string& digits);

}  // namespace stale_temporaries
