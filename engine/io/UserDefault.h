#pragma once

#include <chrono>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persisted key-value settings store: an SQLite file "UserDefault.sqlite" in the
/// writable directory. Every set is committed before it returns, so a crash loses nothing
/// already set. A read of a missing key, or of a key stored with another type, gives the
/// default. Main thread only.
///
/// What it does with what it finds:
/// - A file that SQLite says is damaged, or that is not a store of ours, is moved aside (one
///   warning line naming both paths) and a fresh store starts.
/// - A store that cannot be used for another reason (it cannot be opened for a moment, it is
///   not a regular file or is far larger than a store, a newer version wrote it, it is
///   read-only) is left as it is, and the settings are kept in memory for this run (one
///   warning line says why). A read-only store is found so before SQLite opens it, so no
///   journal is made beside it.
/// - A journal ("-wal", "-shm") that cannot be written beside a store that can (left by a
///   launch on a read-only store) is made writable again, or replaced by a copy of its own
///   bytes, before the store opens: nothing in it is lost.
/// - A stored integer that is not one (text, a blob, a real) or lies outside an int reads as
///   the default, and raiseIntegerForKey() takes the new value over it.
/// - A set that cannot be written (another game holds the store, the disk is full) is kept in
///   memory, read back from there, and written with the next set or when the store closes.
///   Waiting for another game's lock is bounded (setBusyTimeout); once a set found the store
///   held, the next tries do not wait until one succeeds, so a stopped game cannot freeze
///   this one. One line says so when it starts and one when it ends.
/// Failure style: nothing throws; a failed read gives the default.
class UserDefault {
public:
    static UserDefault* getInstance();

    /// Closes the store; the next getInstance() opens it again (tests, shutdown). Settings not
    /// yet written get one last bounded try; what is still unwritten is named in one line.
    static void destroyInstance();

    /// Gives the settings kept in memory one more try, waiting for the lock as a first set
    /// does (a host calls it before it reports how a run ended). True when nothing is left
    /// unsaved; true without a store.
    static bool flushInstance();

    /// How long opening and the first set wait for another process that holds the store
    /// (default 1000 ms: far longer than a commit, short enough not to be noticed at exit).
    static void setBusyTimeout(std::chrono::milliseconds timeout);

    /// How the store is kept between commits: in WAL mode (the default: a second process
    /// reads while one writes), or as one file at rest (a rollback journal deleted at each
    /// commit) for a host whose folder is copied file by file, as a page's is to IndexedDB,
    /// where a WAL and its index would be copied apart from the file they belong to. Takes
    /// effect when the store is next opened.
    static void setOneFileAtRest(bool oneFile);

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    /// Stores `value` under `key` unless the store already holds a larger integer there
    /// (written by another game since this one read it): compared and written in one
    /// statement, so a stored value only ever rises. Returns the value the key holds after.
    int raiseIntegerForKey(const char* key, int value);

    /// True when the last set of `key` is in the file (false while it is kept in memory, and
    /// always for a store in memory).
    bool isSaved(const char* key) const;

    /// Why settings are not reaching the file ("database or disk is full", "database is
    /// locked", the reason the store is in memory); empty while every set is written.
    std::string getUnsavedReason() const;

    /// Full path of the store file; empty when the store lives in memory only.
    const std::string& getFilePath() const { return m_path; }

    /// True when values reach the file; false when there was no usable file and the store
    /// fell back to memory (the game goes on, but nothing survives a restart).
    bool isPersistent() const { return m_persistent; }

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    enum class OpenResult { Ok, Broken, Unusable, Busy };

    /// A set not yet written to the file.
    struct Pending {
        int type = 0;
        enum class Kind { Integer, Real, Text } kind = Kind::Integer;
        long long integer = 0;
        double real = 0;
        std::string text;
        bool onlyRaise = false;
    };

    /// A value read back, from the pending sets or from the file.
    struct Found {
        bool isNull = false;
        /// The value is held as an integer (not text, a blob or a real that the type column
        /// calls one).
        bool isInteger = false;
        long long integer = 0;
        double real = 0;
        std::string text;
    };

    explicit UserDefault(std::string path);
    ~UserDefault();

    /// Opens the file as the store: connect, check its integrity and its owner (making a
    /// new or empty file ours), then ready it for writing. Each step gives Ok or, with
    /// `reason`, what is wrong; on a failure the database is closed.
    OpenResult openFile(std::string& reason);
    OpenResult connect(std::string& reason);
    OpenResult checkIntegrity(std::string& reason);
    OpenResult checkOwner(std::string& reason);
    OpenResult prepareForWriting(std::string& reason);
    /// Broken for SQLite's damage codes, Unusable for the rest, with SQLite's words in
    /// `reason`.
    OpenResult failure(int resultCode, std::string& reason) const;
    bool openInMemory();
    bool prepareStatements();
    void closeDatabase();
    bool moveBrokenFileAside(const std::string& reason);

    /// True, with `found` filled, when `key` holds a value of `type`.
    bool lookup(const char* key, int type, Found& found);
    /// Queues `value` for `key` and writes every queued set.
    void store(const char* key, Pending value);
    /// Writes every queued set in one transaction, waiting at most `wait` for the lock.
    bool flushPending(std::chrono::milliseconds wait);
    bool writeOne(const std::string& key, const Pending& value);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_raise = nullptr;
    bool m_persistent = false;
    std::string m_memoryReason;
    std::map<std::string, Pending> m_pending;
    std::map<std::string, long long> m_raised;
    bool m_stalled = false;
    std::string m_unsavedReason;
    int m_failureCode = 0;
    std::string m_failure;
};

}  // namespace engine
