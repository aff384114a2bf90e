#include "engine/io/UserDefault.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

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
constexpr int kBusyTimeoutMs = 1000;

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

bool isDamageCode(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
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
        log("UserDefault: ignored a read or write with a null key");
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

UserDefault::UserDefault(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        log("UserDefault: no writable directory; settings are kept in memory and will not survive "
            "a restart");
        openInMemory();
        return;
    }
    std::string reason;
    OpenResult result = openFile(reason);
    // Another process may be making the same fresh store at this moment; once it has, the
    // store opens as an existing one.
    for (int attempt = 0; result == OpenResult::Busy && attempt < 40; ++attempt) {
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
        log("UserDefault: cannot use \"%s\" (%s); settings are kept in memory and will not survive "
            "a restart",
            m_path.c_str(), reason.c_str());
        m_path.clear();
        openInMemory();
        return;
    }
    m_persistent = true;
}

UserDefault::~UserDefault() {
    closeDatabase();
}

void UserDefault::closeDatabase() {
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    m_select = nullptr;
    m_upsert = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

UserDefault::OpenResult UserDefault::openFile(std::string& reason) {
    closeDatabase();
    int resultCode =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult result, const std::string& why) {
        reason = why;
        closeDatabase();
        return result;
    };
    auto failWithCode = [&](int code) {
        std::string why = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        // Only a file that is certainly not a store is moved aside; a busy or failing disk
        // says nothing about the file, and moving it would hide the player's settings.
        return fail(isDamageCode(code) ? OpenResult::Broken : OpenResult::Unusable, why);
    };
    if (resultCode != SQLITE_OK) {
        return failWithCode(resultCode);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // integrity_check reads every page and also proves the key index matches the rows (a
    // quick_check passes a damaged index, and then every read and save of a key fails). The
    // store holds a handful of rows, so this costs microseconds and catches damage at open
    // instead of at some later read.
    sqlite3_stmt* check = nullptr;
    resultCode = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (resultCode != SQLITE_OK) {
        sqlite3_finalize(check);
        return failWithCode(resultCode);
    }
    resultCode = sqlite3_step(check);
    std::string verdict = resultCode == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (resultCode != SQLITE_ROW) {
        return failWithCode(resultCode);
    }
    if (verdict != "ok") {
        return fail(OpenResult::Broken, "damaged: " + verdict);
    }

    long long tables = 0;
    long long applicationId = 0;
    if (!queryInt(m_db, "SELECT count(*) FROM sqlite_schema", tables, resultCode) ||
        !queryInt(m_db, "PRAGMA application_id", applicationId, resultCode)) {
        return failWithCode(resultCode);
    }
    if (tables == 0 && applicationId == 0) {
        // A new or empty file. WAL lets a second process read while we write, and with
        // synchronous=FULL every commit is on the disk before the set returns.
        if (!execute(m_db, "PRAGMA journal_mode=WAL") ||
            !execute(m_db,
                     "BEGIN IMMEDIATE;"
                     "CREATE TABLE IF NOT EXISTS settings("
                     "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "PRAGMA application_id=1114795362;"
                     "PRAGMA user_version=1;"
                     "COMMIT;")) {
            std::string why = sqlite3_errmsg(m_db);
            const int primary = sqlite3_errcode(m_db) & 0xff;
            const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
            return fail(busy ? OpenResult::Busy : OpenResult::Unusable,
                        "cannot initialise: " + why);
        }
        applicationId = kApplicationId;
    }
    if (applicationId != kApplicationId) {
        return fail(OpenResult::Broken, "another program's database");
    }
    long long version = 0;
    if (!queryInt(m_db, "PRAGMA user_version", version, resultCode)) {
        return failWithCode(resultCode);
    }
    if (version > kSchemaVersion) {
        // Written by a newer build; leave it for that build rather than move it aside.
        return fail(OpenResult::Unusable, "written by a newer version");
    }
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        return fail(OpenResult::Unusable, "the file is read-only");
    }
    if (!execute(m_db, "PRAGMA journal_mode=WAL") || !execute(m_db, "PRAGMA synchronous=FULL")) {
        std::string why = sqlite3_errmsg(m_db);
        return fail(OpenResult::Unusable, why);
    }
    if (!prepareStatements()) {
        return fail(OpenResult::Broken, "missing its settings table");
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
        log("UserDefault: cannot create an in-memory store either; every read gives its default");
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
               -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) == SQLITE_OK;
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
        log("UserDefault: \"%s\" is not a valid settings store (%s) and cannot be moved to \"%s\": "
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
    log("UserDefault: \"%s\" is not a valid settings store (%s); moved it to \"%s\" and started a "
        "fresh one",
        m_path.c_str(), reason.c_str(), target.c_str());
    return true;
}

bool UserDefault::findValue(const char* key, int type) {
    if (!keyIsValid(key) || m_select == nullptr) {
        return false;
    }
    sqlite3_bind_text(m_select, 1, key, -1, SQLITE_STATIC);
    int resultCode = sqlite3_step(m_select);
    if (resultCode == SQLITE_ROW && sqlite3_column_int(m_select, 0) == type) {
        return true;
    }
    if (resultCode != SQLITE_ROW && resultCode != SQLITE_DONE) {
        log("UserDefault: cannot read \"%s\": %s", key, sqlite3_errmsg(m_db));
    }
    finishLookup();
    return false;
}

void UserDefault::finishLookup() {
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
}

bool UserDefault::beginStore(const char* key, int type) {
    if (!keyIsValid(key)) {
        return false;
    }
    if (m_upsert == nullptr) {
        log("UserDefault: cannot store \"%s\": the store is not open", key);
        return false;
    }
    sqlite3_bind_text(m_upsert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(m_upsert, 2, type);
    return true;
}

void UserDefault::storeValue(const char* key) {
    // Autocommit: the statement is its own transaction, on the disk when step returns.
    int resultCode = sqlite3_step(m_upsert);
    if (resultCode != SQLITE_DONE) {
        log("UserDefault: cannot store \"%s\": %s", key, sqlite3_errmsg(m_db));
    }
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!findValue(key, kTypeBool)) {
        return defaultValue;
    }
    bool value = sqlite3_column_int64(m_select, 1) != 0;
    finishLookup();
    return value;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (!findValue(key, kTypeInteger)) {
        return defaultValue;
    }
    sqlite3_int64 value = sqlite3_column_int64(m_select, 1);
    finishLookup();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    if (!findValue(key, kTypeFloat)) {
        return defaultValue;
    }
    // SQLite keeps a NaN as NULL; give it back as the NaN it was.
    bool isNull = sqlite3_column_type(m_select, 1) == SQLITE_NULL;
    double value = sqlite3_column_double(m_select, 1);
    finishLookup();
    if (isNull) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        return defaultValue;
    }
    return static_cast<float>(value);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    if (!findValue(key, kTypeDouble)) {
        return defaultValue;
    }
    bool isNull = sqlite3_column_type(m_select, 1) == SQLITE_NULL;
    double value = sqlite3_column_double(m_select, 1);
    finishLookup();
    return isNull ? std::numeric_limits<double>::quiet_NaN() : value;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!findValue(key, kTypeString)) {
        return defaultValue;
    }
    const void* bytes = sqlite3_column_blob(m_select, 1);
    int length = sqlite3_column_bytes(m_select, 1);
    std::string value =
        bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(length))
                         : std::string();
    finishLookup();
    return value;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (beginStore(key, kTypeBool)) {
        sqlite3_bind_int(m_upsert, 3, value ? 1 : 0);
        storeValue(key);
    }
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (beginStore(key, kTypeInteger)) {
        sqlite3_bind_int(m_upsert, 3, value);
        storeValue(key);
    }
}

void UserDefault::setFloatForKey(const char* key, float value) {
    if (beginStore(key, kTypeFloat)) {
        sqlite3_bind_double(m_upsert, 3, static_cast<double>(value));
        storeValue(key);
    }
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    if (beginStore(key, kTypeDouble)) {
        sqlite3_bind_double(m_upsert, 3, value);
        storeValue(key);
    }
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (beginStore(key, kTypeString)) {
        // Bound with its length, so text with a NUL inside round-trips whole.
        sqlite3_bind_text64(m_upsert, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        storeValue(key);
    }
}

}  // namespace engine
