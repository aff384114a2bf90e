#include "sdk/gpg/ScoreStore.h"

#include "engine/base/AtomicWrite.h"
#include "engine/base/BoundedFile.h"
#include "sdk/android/AndroidLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <thread>

namespace gpg {
namespace {

constexpr const char* kFileName = "gpg-leaderboards.txt";
constexpr size_t kMaxIdLength = 64;

/// An exclusive lock on "<file>.lock" for its lifetime, so that two running games sharing a
/// data folder read, merge and write the scores one after the other. The lock is waited for
/// at most `wait`; a game stopped while it holds the lock must not stop this one.
class FileLock {
public:
    FileLock(const std::string& path, std::chrono::milliseconds wait) {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            return;  // nowhere to lock (a missing folder): the write that follows says so
        }
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;  // a file system without locks: go on unlocked, as before locks
            }
            if (std::chrono::steady_clock::now() >= until) {
                m_heldElsewhere = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FileLock() {
        if (m_fd >= 0) {
            ::close(m_fd);  // closing releases the lock
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// True when another process holds the lock and the wait ran out.
    bool isHeldElsewhere() const { return m_heldElsewhere; }

private:
    int m_fd = -1;
    bool m_locked = false;
    bool m_heldElsewhere = false;
};

bool parseScore(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

// The UTC time a best was set, as the file writes it: 2027-01-04T15:02:11Z.
std::string formatTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm utc {};
    char text[32] = "";
    if (gmtime_r(&t, &utc) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) {
        return "1970-01-01T00:00:00Z";
    }
    return text;
}

bool parseTime(const std::string& text, int64_t& seconds) {
    struct tm utc {};
    char zulu = 0;
    int length = 0;
    if (text.size() != 20 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &utc.tm_year, &utc.tm_mon,
                    &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &zulu, &length) != 7 ||
        zulu != 'Z' || length != 20 || utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 ||
        utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 || utc.tm_sec > 60) {
        return false;
    }
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    const time_t t = timegm(&utc);
    if (t <= 0) {
        return false;
    }
    seconds = static_cast<int64_t>(t);
    return true;
}

// The player's day a time falls on, as a number that orders the days.
long dayOf(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return (local.tm_year + 1900L) * 10000L + (local.tm_mon + 1L) * 100L + local.tm_mday;
}

int64_t systemClock() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

bool ScoreStore::isValidId(const std::string& leaderboardId) {
    if (leaderboardId.empty() || leaderboardId.size() > kMaxIdLength) {
        return false;
    }
    for (const char c : leaderboardId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool ScoreStore::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

void ScoreStore::open(const std::string& directory) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_best.clear();
    m_days.clear();
    m_stamp.reset();
    m_fileRefused = false;
    m_lockStalled = false;
    m_path = directory.empty() ? std::string() : directory + kFileName;
    if (m_path.empty()) {
        android::logPrint(android::LogPriority::Warn, "gpg",
                          "no writable directory: leaderboard scores stay in memory");
        return;
    }
    load();
}

void ScoreStore::setLockWait(std::chrono::milliseconds wait) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockWait = wait;
}

void ScoreStore::sayInLog(engine::LogLevel level, const std::string& line) {
    const android::LogPriority priority =
        level == engine::LogLevel::Error     ? android::LogPriority::Error
        : level == engine::LogLevel::Warning ? android::LogPriority::Warn
                                             : android::LogPriority::Info;
    android::logPrint(priority, "gpg", "%s", line.c_str());
}

std::optional<ScoreStore::Stamp> ScoreStore::stampOfFile() const {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    Stamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

bool ScoreStore::load() {
    // Taken before the read: a change made after it shows as a new stamp next time.
    m_stamp = stampOfFile();
    std::string text;
    std::string problem;
    const engine::FileReadStatus status =
        engine::readBoundedFile(m_path, kMaxFileBytes, text, &problem);
    if (status == engine::FileReadStatus::Missing) {
        return true;  // no scores yet
    }
    if (status != engine::FileReadStatus::Ok) {
        // Not a file this stand-in wrote: it is someone's, and writing over it could destroy
        // it, so it stays as it is.
        m_fileRefused = true;
        android::logPrint(android::LogPriority::Warn, "gpg",
                          "%s; leaderboard scores stay in memory and the file is left as it is",
                          problem.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string id;
        std::string scoreText;
        std::string timeText;
        std::string extra;
        uint64_t score = 0;
        int64_t setAt = 0;
        const bool dated = static_cast<bool>(fields >> id >> scoreText >> timeText);
        if (id.empty() || scoreText.empty() || (fields >> extra) || !isValidId(id) ||
            !parseScore(scoreText, score) || (dated && !parseTime(timeText, setAt))) {
            // One damaged line must not cost the other leaderboards their scores.
            android::logPrint(android::LogPriority::Warn, "gpg", "%s:%d: skipped a damaged line",
                              m_path.c_str(), lineNumber);
            continue;
        }
        auto& best = m_best[id];
        if (score > best) {
            best = score;
        }
        if (dated) {
            recordDay(id, ScoreRecord{score, setAt});
        }
    }
    return true;
}

void ScoreStore::recordDay(const std::string& leaderboardId, const ScoreRecord& record) {
    std::vector<ScoreRecord>& days = m_days[leaderboardId];
    const long day = dayOf(record.setAt);
    auto at = days.begin();
    while (at != days.end() && dayOf(at->setAt) < day) {
        ++at;
    }
    if (at != days.end() && dayOf(at->setAt) == day) {
        if (record.score > at->score) {
            *at = record;
        }
        return;
    }
    days.insert(at, record);
    if (days.size() > kMaxHistory) {
        days.erase(days.begin(), days.end() - kMaxHistory);
    }
}

bool ScoreStore::save() {
    std::string text;
    for (const auto& [id, score] : m_best) {
        text += id + ' ' + std::to_string(score) + '\n';
    }
    for (const auto& [id, days] : m_days) {
        for (const ScoreRecord& day : days) {
            text += id + ' ' + std::to_string(day.score) + ' ' + formatTime(day.setAt) + '\n';
        }
    }
    std::string problem;
    if (!engine::writeFileAtomically(m_path, text.data(), text.size(), &problem)) {
        // Every score of a game on a full disk fails the same way: said once, then counted.
        m_writeErrors.add(engine::LogLevel::Error, "could not write " + m_path + ": " + problem);
        return false;
    }
    m_writeErrors.finish();
    m_stamp = stampOfFile();
    return true;
}

bool ScoreStore::submit(const std::string& leaderboardId, uint64_t score) {
    if (!isValidId(leaderboardId)) {
        android::logPrint(android::LogPriority::Error, "gpg",
                          "score %llu refused: \"%s\" is not a leaderboard id",
                          static_cast<unsigned long long>(score), leaderboardId.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_best.find(leaderboardId);
    const bool raised = found == m_best.end() || found->second < score;
    if (raised) {
        m_best[leaderboardId] = score;
        recordDay(leaderboardId, ScoreRecord{score, m_clock ? m_clock() : systemClock()});
        m_unsaved = true;
    }
    if (m_path.empty()) {
        return true;
    }
    // Once the lock was found held, the next tries take it only if it is free at once: a
    // stopped game may hold it for hours, and every score would wait again.
    return writeUnsaved(m_lockStalled ? std::chrono::milliseconds(0) : m_lockWait);
}

bool ScoreStore::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool written = m_path.empty() || writeUnsaved(m_lockWait);
    m_writeErrors.finish();  // how many writes failed since the one logged
    return written;
}

bool ScoreStore::writeUnsaved(std::chrono::milliseconds lockWait) {
    if (m_fileRefused) {
        return false;
    }
    if (!m_unsaved) {
        return true;  // the stored scores stand
    }
    FileLock fileLock(m_path, lockWait);
    if (fileLock.isHeldElsewhere()) {
        if (!m_lockStalled) {
            android::logPrint(android::LogPriority::Warn, "gpg",
                              "%s.lock is locked by another game; scores stay in memory and "
                              "are written with the next one",
                              m_path.c_str());
        }
        m_lockStalled = true;
        return false;
    }
    m_lockStalled = false;
    // Another game on the same data folder may have written since: merge its scores
    // first, so the best of both survives whichever writes last.
    if (stampOfFile() != m_stamp && !load()) {
        return false;
    }
    if (!save()) {
        return false;
    }
    m_unsaved = false;
    return true;
}

std::optional<uint64_t> ScoreStore::best(const std::string& leaderboardId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_best.find(leaderboardId);
    if (found == m_best.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<ScoreRecord> ScoreStore::history(const std::string& leaderboardId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ScoreRecord> newestFirst;
    const auto days = m_days.find(leaderboardId);
    if (days != m_days.end()) {
        newestFirst.assign(days->second.rbegin(), days->second.rend());
    }
    const auto best = m_best.find(leaderboardId);
    uint64_t dated = 0;
    for (const ScoreRecord& day : newestFirst) {
        dated = std::max(dated, day.score);
    }
    if (best != m_best.end() && (newestFirst.empty() || best->second > dated)) {
        newestFirst.insert(newestFirst.begin(), ScoreRecord{best->second, 0});
    }
    return newestFirst;
}

std::vector<std::string> ScoreStore::leaderboards() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> ids;
    for (const auto& entry : m_best) {
        ids.push_back(entry.first);
    }
    return ids;
}

void ScoreStore::setClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}

std::string ScoreStore::getFilePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

}  // namespace gpg
