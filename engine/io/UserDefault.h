#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persisted key-value settings store: an SQLite file "UserDefault.sqlite" in the
/// writable directory. Every set is committed before it returns, so a crash loses nothing
/// already set. A read of a missing key, or of a key stored with another type, gives the
/// default. A file that is not a valid store is moved aside (one warning line naming both
/// paths) and a fresh store starts. Main thread only.
/// Failure style: nothing throws; a failed read gives the default, a failed set logs a line.
class UserDefault {
public:
    static UserDefault* getInstance();

    /// Closes the store; the next getInstance() opens it again (tests, shutdown).
    static void destroyInstance();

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

    /// Full path of the store file; empty when the store lives in memory only.
    const std::string& getFilePath() const { return m_path; }

    /// True when values reach the file; false when there was no usable file and the store
    /// fell back to memory (the game goes on, but nothing survives a restart).
    bool isPersistent() const { return m_persistent; }

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    enum class OpenResult { Ok, Broken, Unusable, Busy };

    explicit UserDefault(std::string path);
    ~UserDefault();

    OpenResult openFile(std::string& reason);
    bool openInMemory();
    bool prepareStatements();
    void closeDatabase();
    bool moveBrokenFileAside(const std::string& reason);

    /// Steps the lookup for `key`; true (statement left on the row) when it holds `type`.
    bool findValue(const char* key, int type);
    void finishLookup();
    /// Binds key and type; the caller binds the value as parameter 3, then calls storeValue.
    bool beginStore(const char* key, int type);
    void storeValue(const char* key);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    bool m_persistent = false;
};

}  // namespace engine
