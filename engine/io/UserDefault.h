#pragma once

#include <string>

struct sqlite3;

namespace engine {

/// The persisted key-value settings store: an SQLite file "UserDefault.sqlite" in the
/// writable directory. Every set is committed before it returns, so a crash loses nothing
/// already set. A read of a missing key, or of a key stored with another type, gives the
/// default. A file that is not a valid store is moved aside (one warning line naming both
/// paths) and a fresh store starts. Main thread only.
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

    /// Full path of the store file.
    const std::string& getFilePath() const { return m_path; }

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(std::string path);
    ~UserDefault();

    std::string m_path;
    sqlite3* m_db = nullptr;
};

}  // namespace engine
