#include "FuzzCheck.h"
#include "FuzzQuietLog.h"
#include "FuzzScratch.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "settings/DBHelper.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// The same file, allowing for what opening it may change before the store is found unusable:
// SQLite's 100-byte header, whose bookkeeping it rewrites when the journal mode switches to
// WAL (format bytes, change counter, a page count that disagrees with the file, version).
// Every page after the header is untouched.
bool sameFile(const std::string& moved, const std::string& original) {
    if (moved == original) {
        return true;
    }
    if (moved.size() != original.size() || original.size() < 100 ||
        original.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < original.size(); ++i) {
        const bool bookkeeping = i < 100;
        if (moved[i] != original[i] && !bookkeeping) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Whatever bytes sit where the settings store lives, the game opens it, reads its keys and
// saves a new best. The property that matters to a player: a file that is not a usable store
// is moved aside with every byte it had (never emptied or deleted), and a value saved is
// the value read back, also after the store is opened again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    silenceEngineLog();

    FuzzScratch scratch;
    FUZZ_CHECK(scratch.isValid());
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string storePath = scratch.file("UserDefault.sqlite");
    FuzzScratch::write(storePath, original);
    engine::FileUtils::getInstance()->setWritablePath(scratch.directory());

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const bool persistent = store->isPersistent();
    // Reads of any key and type give a value or the default; the decimal reads may meet any text.
    (void)DBHelper::getInt("best-score", 0);
    (void)DBHelper::getBool("music-status", true);
    (void)DBHelper::getString("facebook-logged", "");
    (void)DBHelper::getFloat("sound-status", 1.0f);
    (void)DBHelper::getLong("long-key", 7);

    const int best = 1000 + static_cast<int>(size);
    DBHelper::saveInt("best-score", best);
    FUZZ_CHECK(DBHelper::getInt("best-score", -1) == best);
    DBHelper::saveString("name", original);
    FUZZ_CHECK(DBHelper::getString("name", "") == original);
    engine::UserDefault::destroyInstance();

    // Moved aside: the copy holds the original bytes exactly.
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.directory())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("UserDefault.sqlite.broken-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
            name.find("-journal") == std::string::npos) {
            ++movedAside;
            FUZZ_CHECK(sameFile(FuzzScratch::read(entry.path().string()), original));
        }
    }
    FUZZ_CHECK(movedAside <= 1);
    // Not used and not moved: a file left for a newer build or a failing disk stays as it was.
    if (!persistent && movedAside == 0) {
        FUZZ_CHECK(FuzzScratch::read(storePath) == original);
    }

    if (persistent) {
        engine::UserDefault* again = engine::UserDefault::getInstance();
        FUZZ_CHECK(again->isPersistent());
        FUZZ_CHECK(DBHelper::getInt("best-score", -1) == best);
        FUZZ_CHECK(DBHelper::getString("name", "") == original);
        engine::UserDefault::destroyInstance();
    }
    return 0;
}
