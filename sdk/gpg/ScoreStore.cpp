#include "sdk/gpg/ScoreStore.h"

#include "sdk/android/AndroidLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gpg {
namespace {

constexpr const char* kFileName = "gpg-leaderboards.txt";
constexpr size_t kMaxIdLength = 64;

/// Holds an exclusive lock on "<file>.lock" for its lifetime, so that two running games
/// sharing a data folder read, merge and write the scores one after the other.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() {
        if (m_fd >= 0) {
            ::close(m_fd);  // closing releases the lock
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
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

void ScoreStore::open(const std::string& directory) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_best.clear();
    m_path = directory.empty() ? std::string() : directory + kFileName;
    if (m_path.empty()) {
        android::logPrint(android::LogPriority::Warn, "gpg",
                          "no writable directory: leaderboard scores stay in memory");
        return;
    }
    load();
}

void ScoreStore::load() {
    std::ifstream in(m_path);
    if (!in) {
        return;  // no scores yet
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string id;
        std::string scoreText;
        std::string extra;
        uint64_t score = 0;
        if (!(fields >> id >> scoreText) || (fields >> extra) || !isValidId(id) ||
            !parseScore(scoreText, score)) {
            // One damaged line must not cost the other leaderboards their scores.
            android::logPrint(android::LogPriority::Warn, "gpg", "%s:%d: skipped a damaged line",
                              m_path.c_str(), lineNumber);
            continue;
        }
        auto& best = m_best[id];
        if (score > best) {
            best = score;
        }
    }
}

bool ScoreStore::save() const {
    // A name of this process's own, so another game writing at the same moment never
    // shares (and truncates) the half-written file.
    const std::string temporary = m_path + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [id, score] : m_best) {
            out << id << ' ' << score << '\n';
        }
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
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
    if (m_path.empty()) {
        auto& best = m_best[leaderboardId];
        best = std::max(best, score);
        return true;
    }
    // Another game on the same data folder may have written since: merge its scores
    // first, so the best of both survives whichever writes last.
    FileLock fileLock(m_path);
    load();
    auto found = m_best.find(leaderboardId);
    if (found != m_best.end() && found->second >= score) {
        return true;  // the stored score stands
    }
    m_best[leaderboardId] = score;
    if (!save()) {
        android::logPrint(android::LogPriority::Error, "gpg", "could not write %s", m_path.c_str());
        return false;
    }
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

std::string ScoreStore::getFilePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

}  // namespace gpg
