#include "engine/io/UserDefault.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/StoreSidecars.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "UserDefault.sqlite";

// Marks the file as ours, so a database some other program left at our path is told apart
// from an empty one that we may initialise.
constexpr int kApplicationId = 0x42726d62;
constexpr int kSchemaVersion = 1;

// The type column: a value written as one type never reads back as another.
constexpr int kTypeString = 1;
constexpr int kTypeInteger = 2;
constexpr int kTypeFloat = 3;
constexpr int kTypeDouble = 4;
constexpr int kTypeBool = 5;

// Long enough for another process's commit (a few milliseconds) to finish, short enough
// that a stuck peer cannot freeze the game for long.
std::chrono::milliseconds s_busyTimeout{1000};
bool s_oneFileAtRest = false;

const char* journalMode() {
    return s_oneFileAtRest ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
}

constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

UserDefault* s_instance = nullptr;

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a statement that yields one integer (a pragma or a count); false on any error.
bool queryInt(sqlite3* db, const char* sql, long long& value, int& resultCode) {
    sqlite3_stmt* statement = nullptr;
    resultCode = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (resultCode != SQLITE_OK) {
        return false;
    }
    resultCode = sqlite3_step(statement);
    bool ok = resultCode == SQLITE_ROW;
    if (ok) {
        value = sqlite3_column_int64(statement, 0);
        resultCode = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return ok;
}

// Only what SQLite itself calls damage. A file it cannot open (too few file handles, a
// folder where its journal goes) or a failing disk says nothing about the file, and moving
// it aside would hide the player's settings.
bool isDamageCode(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusyCode(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The store holds a handful of keys: a few kilobytes, its journal a few megabytes at most.
// A file far larger is not ours, and checking its every page at open would take minutes.
constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;

// SQLite would open a FIFO or a device where the store or one of its journals belongs, and
// then wait on it for ever at its first read or write: such a file is left alone, as is one
// far larger than a store.
std::string whyNotUsableFiles(const std::string& path) {
    std::vector<std::string> paths{path};
    for (const char* suffix : kSidecarSuffixes) {
        paths.push_back(path + suffix);
    }
    for (const std::string& each : paths) {
        struct stat info {};
        if (::stat(each.c_str(), &info) != 0) {
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            return "\"" + each + "\" is not a regular file; left as it is";
        }
        if (info.st_size > kMaxFileBytes) {
            return "\"" + each + "\" is larger than " + std::to_string(kMaxFileBytes) +
                   " bytes; left as it is";
        }
    }
    return {};
}

int milliseconds(std::chrono::milliseconds wait) {
    return static_cast<int>(std::min<long long>(wait.count(), 1 << 30));
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool keyIsValid(const char* key) {
    ENGINE_ASSERT(key != nullptr, "UserDefault: the key is null; pass a key name");
    if (key == nullptr) {
        logWarning("UserDefault: ignored a read or write with a null key");
        return false;
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (s_instance == nullptr) {
        std::string directory = FileUtils::getInstance()->getWritablePath();
        s_instance = new UserDefault(directory.empty() ? std::string() : directory + kFileName);
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool UserDefault::flushInstance() {
    return s_instance == nullptr || s_instance->flushPending(s_busyTimeout);
}

void UserDefault::setOneFileAtRest(bool oneFile) {
    s_oneFileAtRest = oneFile;
}

void UserDefault::setBusyTimeout(std::chrono::milliseconds timeout) {
    s_busyTimeout = std::max(timeout, std::chrono::milliseconds(0));
}

UserDefault::UserDefault(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        logWarning(
            "UserDefault: no writable directory; settings are kept in memory and will not survive "
            "a restart");
        m_memoryReason = "no writable directory";
        openInMemory();
        return;
    }
    std::string reason = whyNotUsableFiles(m_path);
    if (reason.empty()) {
        // Known before SQLite opens the file: opening a read-only store in WAL mode would
        // leave read-only journals beside it, which break it once it is writable again.
        reason = store_sidecars::whyNotWritable(m_path);
    }
    if (reason.empty()) {
        store_sidecars::makeWritable(m_path);
    }
    OpenResult result = reason.empty() ? openFile(reason) : OpenResult::Unusable;
    // Another process may be making the same fresh store at this moment; once it has, the
    // store opens as an existing one. One that holds it for longer (a stopped game) is
    // waited for no longer than a set would wait.
    const auto until = std::chrono::steady_clock::now() + s_busyTimeout;
    while (result == OpenResult::Busy && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        result = openFile(reason);
    }
    if (result == OpenResult::Busy) {
        result = OpenResult::Unusable;
    }
    if (result == OpenResult::Broken && moveBrokenFileAside(reason)) {
        result = openFile(reason);
    } else if (result == OpenResult::Broken) {
        result = OpenResult::Unusable;
    }
    if (result != OpenResult::Ok) {
        logError(
            "UserDefault: cannot use \"%s\" (%s); settings are kept in memory and will not survive "
            "a restart",
            m_path.c_str(), reason.c_str());
        m_memoryReason = reason;
        m_path.clear();
        openInMemory();
        return;
    }
    m_persistent = true;
}

UserDefault::~UserDefault() {
    if (!m_pending.empty()) {
        // The last chance for what another game's lock or a full disk kept from the file.
        if (!flushPending(s_busyTimeout)) {
            std::string keys;
            for (const auto& entry : m_pending) {
                keys += (keys.empty() ? "" : ", ") + entry.first;
            }
            logError("UserDefault: %zu settings could not be saved in \"%s\" (%s) and are lost: %s",
                     m_pending.size(), m_path.c_str(), m_unsavedReason.c_str(), keys.c_str());
        }
    }
    closeDatabase();
}

void UserDefault::closeDatabase() {
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_raise);
    m_select = nullptr;
    m_upsert = nullptr;
    m_raise = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

UserDefault::OpenResult UserDefault::openFile(std::string& reason) {
    closeDatabase();
    OpenResult result = connect(reason);
    if (result == OpenResult::Ok) {
        result = checkIntegrity(reason);
    }
    if (result == OpenResult::Ok) {
        result = checkOwner(reason);
    }
    if (result == OpenResult::Ok) {
        result = prepareForWriting(reason);
    }
    if (result != OpenResult::Ok) {
        closeDatabase();
    }
    return result;
}

UserDefault::OpenResult UserDefault::failure(int resultCode, std::string& reason) const {
    reason = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(resultCode);
    // Only a file that is certainly not a store is moved aside; a busy or failing disk says
    // nothing about the file, and moving it would hide the player's settings.
    return isDamageCode(resultCode) ? OpenResult::Broken : OpenResult::Unusable;
}

UserDefault::OpenResult UserDefault::connect(std::string& reason) {
    const int resultCode =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (resultCode != SQLITE_OK) {
        return failure(resultCode, reason);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, milliseconds(s_busyTimeout));
    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::checkIntegrity(std::string& reason) {
    // integrity_check reads every page and also proves the key index matches the rows (a
    // quick_check passes a damaged index, and then every read and save of a key fails). The
    // store holds a handful of rows, so this costs microseconds and catches damage at open
    // instead of at some later read.
    sqlite3_stmt* check = nullptr;
    int resultCode = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (resultCode != SQLITE_OK) {
        sqlite3_finalize(check);
        return failure(resultCode, reason);
    }
    resultCode = sqlite3_step(check);
    std::string verdict = resultCode == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (resultCode != SQLITE_ROW) {
        return failure(resultCode, reason);
    }
    if (verdict != "ok") {
        reason = "damaged: " + verdict;
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::checkOwner(std::string& reason) {
    long long tables = 0;
    long long applicationId = 0;
    int resultCode = SQLITE_OK;
    if (!queryInt(m_db, "SELECT count(*) FROM sqlite_schema", tables, resultCode) ||
        !queryInt(m_db, "PRAGMA application_id", applicationId, resultCode)) {
        return failure(resultCode, reason);
    }
    if (tables == 0 && applicationId == 0) {
        // A new or empty file. WAL lets a second process read while we write, and with
        // synchronous=FULL every commit is on the disk before the set returns.
        if (!execute(m_db, journalMode()) ||
            !execute(m_db,
                     "BEGIN IMMEDIATE;"
                     "CREATE TABLE IF NOT EXISTS settings("
                     "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "PRAGMA application_id=1114795362;"
                     "PRAGMA user_version=1;"
                     "COMMIT;")) {
            reason = std::string("cannot initialise: ") + sqlite3_errmsg(m_db);
            return isBusyCode(sqlite3_errcode(m_db)) ? OpenResult::Busy : OpenResult::Unusable;
        }
        applicationId = kApplicationId;
    }
    if (applicationId != kApplicationId) {
        reason = "another program's database";
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::prepareForWriting(std::string& reason) {
    long long version = 0;
    int resultCode = SQLITE_OK;
    if (!queryInt(m_db, "PRAGMA user_version", version, resultCode)) {
        return failure(resultCode, reason);
    }
    if (version > kSchemaVersion) {
        // Written by a newer build; leave it for that build rather than move it aside.
        reason = "written by a newer version";
        return OpenResult::Unusable;
    }
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Unusable;
    }
    if (!execute(m_db, journalMode()) || !execute(m_db, "PRAGMA synchronous=FULL")) {
        reason = sqlite3_errmsg(m_db);
        return OpenResult::Unusable;
    }
    if (!prepareStatements()) {
        reason = "missing its settings table";
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

static_assert(kApplicationId == 1114795362, "keep the id in the initialising SQL in step");

bool UserDefault::openInMemory() {
    closeDatabase();
    m_persistent = false;
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK ||
        !execute(
            m_db,
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") ||
        !prepareStatements()) {
        logError(
            "UserDefault: cannot create an in-memory store either; every read gives its default");
        closeDatabase();
        return false;
    }
    return true;
}

bool UserDefault::prepareStatements() {
    return sqlite3_prepare_v3(m_db, "SELECT type, value FROM settings WHERE key = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &m_select, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(
               m_db,
               "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) == SQLITE_OK &&
           // Compared and written in one statement: another game's larger value between our
           // read and our write is kept. Only a value that reads back as an int counts: text,
           // a blob or a number beyond an int (a store edited by hand) sorts above any
           // integer, and would otherwise keep every new value out.
           sqlite3_prepare_v3(m_db,
                              "INSERT INTO settings(key, type, value) VALUES(?1, 2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = 2, value = CASE "
                              "WHEN settings.type = 2 AND typeof(settings.value) = 'integer' "
                              "AND settings.value BETWEEN -2147483648 AND 2147483647 "
                              "AND settings.value > excluded.value THEN settings.value "
                              "ELSE excluded.value END "
                              "RETURNING value",
                              -1, SQLITE_PREPARE_PERSISTENT, &m_raise, nullptr) == SQLITE_OK;
}

bool UserDefault::moveBrokenFileAside(const std::string& reason) {
    std::string base = m_path + ".broken-" + timestamp();
    std::string target = base;
    std::error_code error;
    for (int n = 2; fs::exists(target, error) || fs::exists(target + "-wal", error); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(m_path, target, error);
    if (error) {
        logError(
            "UserDefault: \"%s\" is not a valid settings store (%s) and cannot be moved to \"%s\": "
            "%s",
            m_path.c_str(), reason.c_str(), target.c_str(), error.message().c_str());
        return false;
    }
    // A journal or WAL left beside a broken file belongs to it; a fresh store at the same
    // path would otherwise replay those pages into itself.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string sidecar = m_path + suffix;
        if (fs::exists(sidecar, error)) {
            fs::rename(sidecar, target + suffix, error);
            if (error) {
                fs::remove(sidecar, error);
            }
        }
    }
    logWarning(
        "UserDefault: \"%s\" is not a valid settings store (%s); moved it to \"%s\" and started a "
        "fresh one",
        m_path.c_str(), reason.c_str(), target.c_str());
    return true;
}

bool UserDefault::lookup(const char* key, int type, Found& found) {
    if (!keyIsValid(key)) {
        return false;
    }
    // A set kept in memory is newer than anything in the file.
    const auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        const Pending& value = pending->second;
        if (value.type != type) {
            return false;
        }
        found.isNull = false;
        found.isInteger = value.kind == Pending::Kind::Integer;
        found.integer = value.integer;
        found.real = value.real;
        found.text = value.text;
        return true;
    }
    if (m_select == nullptr) {
        return false;
    }
    sqlite3_bind_text(m_select, 1, key, -1, SQLITE_STATIC);
    const int resultCode = sqlite3_step(m_select);
    const bool ok = resultCode == SQLITE_ROW && sqlite3_column_int(m_select, 0) == type;
    if (ok) {
        found.isNull = sqlite3_column_type(m_select, 1) == SQLITE_NULL;
        found.isInteger = sqlite3_column_type(m_select, 1) == SQLITE_INTEGER;
        found.integer = sqlite3_column_int64(m_select, 1);
        found.real = sqlite3_column_double(m_select, 1);
        if (type == kTypeString) {
            const void* bytes = sqlite3_column_blob(m_select, 1);
            const int length = sqlite3_column_bytes(m_select, 1);
            found.text = bytes != nullptr ? std::string(static_cast<const char*>(bytes),
                                                        static_cast<size_t>(length))
                                          : std::string();
        }
    } else if (resultCode != SQLITE_ROW && resultCode != SQLITE_DONE) {
        logWarning("UserDefault: cannot read \"%s\": %s", key, sqlite3_errmsg(m_db));
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return ok;
}

void UserDefault::store(const char* key, Pending value) {
    if (!keyIsValid(key)) {
        return;
    }
    if (m_upsert == nullptr) {
        logError("UserDefault: cannot store \"%s\": the store is not open", key);
        return;
    }
    auto& queued = m_pending[key];
    if (value.onlyRaise && queued.type == kTypeInteger) {
        value.integer = std::max(value.integer, queued.integer);
    }
    queued = std::move(value);
    // Once the store was found held, later sets wait for nobody until one gets through.
    flushPending(m_stalled ? std::chrono::milliseconds(0) : s_busyTimeout);
}

bool UserDefault::writeOne(const std::string& key, const Pending& value) {
    sqlite3_stmt* statement = value.onlyRaise ? m_raise : m_upsert;
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!value.onlyRaise) {
        sqlite3_bind_int(statement, 2, value.type);
    }
    switch (value.kind) {
    case Pending::Kind::Integer:
        sqlite3_bind_int64(statement, 3, value.integer);
        break;
    case Pending::Kind::Real:
        sqlite3_bind_double(statement, 3, value.real);
        break;
    case Pending::Kind::Text:
        // Bound with its length, so text with a NUL inside round-trips whole.
        sqlite3_bind_text64(statement, 3, value.text.data(), value.text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        break;
    }
    int resultCode = sqlite3_step(statement);
    bool taken = true;
    if (value.onlyRaise && resultCode == SQLITE_ROW) {
        // What the row holds now, as the write left it: the value, or a larger int.
        const long long now = sqlite3_column_int64(statement, 0);
        taken = sqlite3_column_type(statement, 0) == SQLITE_INTEGER && now >= value.integer &&
                now <= std::numeric_limits<int>::max();
        m_raised[key] = now;
        resultCode = sqlite3_step(statement);
    }
    if (resultCode != SQLITE_DONE) {
        m_failureCode = sqlite3_extended_errcode(m_db);
        m_failure = sqlite3_errmsg(m_db);
    } else if (!taken) {
        m_failureCode = SQLITE_MISMATCH;
        m_failure = "the stored value did not take the new one";
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return resultCode == SQLITE_DONE && taken;
}

bool UserDefault::flushPending(std::chrono::milliseconds wait) {
    if (m_pending.empty() || m_db == nullptr) {
        return m_pending.empty();
    }
    sqlite3_busy_timeout(m_db, milliseconds(wait));
    // One transaction for every queued set: each is its own commit in the usual case of one.
    const auto run = [this](const char* sql) {
        if (execute(m_db, sql)) {
            return true;
        }
        m_failureCode = sqlite3_extended_errcode(m_db);
        m_failure = sqlite3_errmsg(m_db);
        return false;
    };
    bool ok = run("BEGIN IMMEDIATE");
    for (auto it = m_pending.begin(); ok && it != m_pending.end(); ++it) {
        ok = writeOne(it->first, it->second);
    }
    ok = ok && run("COMMIT");
    if (ok) {
        if (m_stalled) {
            log("UserDefault: \"%s\" takes settings again; %zu kept in memory are saved",
                m_path.c_str(), m_pending.size());
        }
        m_pending.clear();
        m_stalled = false;
        m_unsavedReason.clear();
        return true;
    }
    const int resultCode = m_failureCode;
    const std::string why = m_failure;
    if (sqlite3_get_autocommit(m_db) == 0) {
        execute(m_db, "ROLLBACK");
    }
    m_raised.clear();
    if (!m_stalled) {
        if (isBusyCode(resultCode)) {
            logWarning(
                "UserDefault: \"%s\" is busy (another game holds it: %s); settings are kept in "
                "memory and saved at the next chance",
                m_path.c_str(), why.c_str());
        } else {
            logWarning(
                "UserDefault: cannot store settings in \"%s\" (%s); they are kept in memory and "
                "saved at the next chance",
                m_path.c_str(), why.c_str());
        }
    }
    m_stalled = true;
    m_unsavedReason = why;
    return false;
}

bool UserDefault::isSaved(const char* key) const {
    return m_persistent && key != nullptr && m_pending.count(key) == 0;
}

std::string UserDefault::getUnsavedReason() const {
    if (!m_persistent) {
        return m_memoryReason.empty() ? std::string("the store is in memory") : m_memoryReason;
    }
    return m_pending.empty() ? std::string() : m_unsavedReason;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    Found found;
    return lookup(key, kTypeBool, found) ? found.integer != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    Found found;
    if (!lookup(key, kTypeInteger, found)) {
        return defaultValue;
    }
    if (!found.isInteger || found.integer < std::numeric_limits<int>::min() ||
        found.integer > std::numeric_limits<int>::max()) {
        // Written by hand or by a bug of an older build: no value, and the next set of the
        // key writes over it.
        logWarning("UserDefault: \"%s\" holds %s, not an int; it reads as the default", key,
                   found.isInteger ? "an integer beyond an int" : "a value of another kind");
        return defaultValue;
    }
    return static_cast<int>(found.integer);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    Found found;
    if (!lookup(key, kTypeFloat, found)) {
        return defaultValue;
    }
    // SQLite keeps a NaN as NULL; give it back as the NaN it was.
    if (found.isNull) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (std::isfinite(found.real) && std::fabs(found.real) > FLT_MAX) {
        return defaultValue;
    }
    return static_cast<float>(found.real);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    Found found;
    if (!lookup(key, kTypeDouble, found)) {
        return defaultValue;
    }
    return found.isNull ? std::numeric_limits<double>::quiet_NaN() : found.real;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    Found found;
    return lookup(key, kTypeString, found) ? found.text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    Pending pending;
    pending.type = kTypeBool;
    pending.integer = value ? 1 : 0;
    store(key, std::move(pending));
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    Pending pending;
    pending.type = kTypeInteger;
    pending.integer = value;
    store(key, std::move(pending));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    Pending pending;
    pending.type = kTypeFloat;
    pending.kind = Pending::Kind::Real;
    pending.real = static_cast<double>(value);
    store(key, std::move(pending));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    Pending pending;
    pending.type = kTypeDouble;
    pending.kind = Pending::Kind::Real;
    pending.real = value;
    store(key, std::move(pending));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    Pending pending;
    pending.type = kTypeString;
    pending.kind = Pending::Kind::Text;
    pending.text = value;
    store(key, std::move(pending));
}

int UserDefault::raiseIntegerForKey(const char* key, int value) {
    if (!keyIsValid(key)) {
        return value;
    }
    Pending pending;
    pending.type = kTypeInteger;
    pending.integer = value;
    pending.onlyRaise = true;
    m_raised.clear();
    store(key, std::move(pending));
    const auto raised = m_raised.find(key);
    long long now = value;
    if (raised != m_raised.end()) {
        now = raised->second;
    } else if (m_pending.count(key) != 0) {
        now = std::max<long long>(value, m_pending[key].integer);
    }
    m_raised.clear();
    if (now < std::numeric_limits<int>::min() || now > std::numeric_limits<int>::max()) {
        return value;
    }
    return static_cast<int>(now);
}

}  // namespace engine
