#include "sdk/gpg/ScoreStore.h"

#include "sdk/android/AndroidLog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gpg {
namespace {

constexpr const char* kFileName = "gpg-leaderboards.txt";
constexpr size_t kMaxIdLength = 64;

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
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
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
    const std::string temporary = m_path + ".tmp";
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
    auto found = m_best.find(leaderboardId);
    if (found != m_best.end() && found->second >= score) {
        return true;  // the stored score stands
    }
    m_best[leaderboardId] = score;
    if (m_path.empty()) {
        return true;
    }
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
