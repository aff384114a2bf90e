#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace gpg {

/// The stand-in's leaderboards: the best score per leaderboard id, kept in one text file
/// ("gpg-leaderboards.txt", a line "id score" per leaderboard). Every change is written to
/// a temporary file and renamed over the old one, so a crash never leaves half a file.
/// Ids are letters, digits, '-' and '_' (what Play Console issues); others are refused.
/// Thread-safe.
class ScoreStore {
public:
    /// Uses `directory` (ending with '/'); empty keeps the scores in memory only.
    void open(const std::string& directory);

    /// Keeps `score` if it beats the stored one; false (and a log line) for a bad id or a
    /// failed write. The in-memory best is kept even when the write fails.
    bool submit(const std::string& leaderboardId, uint64_t score);

    /// The best score of `leaderboardId`, if one was submitted.
    std::optional<uint64_t> best(const std::string& leaderboardId) const;

    /// True if `leaderboardId` may be stored.
    static bool isValidId(const std::string& leaderboardId);

    /// Full path of the file, or empty when scores stay in memory.
    std::string getFilePath() const;

private:
    void load();
    bool save() const;

    mutable std::mutex m_mutex;
    std::string m_path;
    std::map<std::string, uint64_t> m_best;
};

}  // namespace gpg
