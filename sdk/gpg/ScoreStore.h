#pragma once

#include "engine/base/RepeatedLog.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gpg {

/// One best score of a leaderboard and when it was set.
struct ScoreRecord {
    uint64_t score = 0;
    /// Seconds since the epoch; 0 when not known (a best read from a file of the time before
    /// the dates were kept).
    int64_t setAt = 0;
};

/// The stand-in's leaderboards: the best score per leaderboard id, and the player's bests
/// with the day each was set, kept in one text file ("gpg-leaderboards.txt"). The file has a
/// line "id score" per leaderboard, as it always had, then a line "id score
/// YYYY-MM-DDTHH:MM:SSZ" (the UTC time it was set) per day on which that best rose: a file
/// without the dated lines is read as before, and a reader that knows only the first kind
/// skips the others as lines it cannot read. Every change is written to a temporary file
/// and renamed over the old one, so a crash never leaves half a file.
/// Ids are letters, digits, '-' and '_' (what Play Console issues); others are refused.
///
/// Two games may share the file: a write takes "<file>.lock", merges what the other game
/// wrote since (the best of both is kept) and writes. The file is read once at open and
/// again only when another game has changed it. The lock is waited for a bounded time
/// (setLockWait); a game that cannot get it keeps its scores in memory, waits no more while
/// the lock stays taken, and writes them all with its next score. A score file that is not
/// a regular file or larger than kMaxFileBytes is not ours: it is left as it is and the
/// scores stay in memory. A write that keeps failing the same way (a full disk) is logged
/// once, and how many times it failed when it works again or the store is flushed.
/// Thread-safe.
class ScoreStore {
public:
    /// Far more than every leaderboard a game could have.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    /// The days of bests kept per leaderboard, the newest.
    static constexpr size_t kMaxHistory = 100;

    /// Uses `directory` (ending with '/'); empty keeps the scores in memory only.
    void open(const std::string& directory);

    /// Keeps `score` if it beats the stored one; false (and a log line) for a bad id or when
    /// the file could not be written (locked by another game, a full disk). The in-memory
    /// best is kept either way.
    bool submit(const std::string& leaderboardId, uint64_t score);

    /// Writes the scores still kept in memory only, waiting for the lock as a first write
    /// does (the services do this when they close); true when nothing is left unwritten.
    bool flush();

    /// The best score of `leaderboardId`, if one was submitted.
    std::optional<uint64_t> best(const std::string& leaderboardId) const;

    /// The bests of `leaderboardId`, newest first: the day's best for each day on which it
    /// rose (the local day), at most kMaxHistory; a best from a file without dates, higher
    /// than every dated one, comes first and undated. Empty without a best.
    std::vector<ScoreRecord> history(const std::string& leaderboardId) const;

    /// Every leaderboard with a best, by id.
    std::vector<std::string> leaderboards() const;

    /// Where the times of new bests come from (tests): seconds since the epoch.
    void setClock(std::function<int64_t()> clock);

    /// True if `leaderboardId` may be stored.
    static bool isValidId(const std::string& leaderboardId);

    /// Full path of the file, or empty when scores stay in memory.
    std::string getFilePath() const;

    /// How long a write waits for another game's lock on the file (tests shorten it).
    void setLockWait(std::chrono::milliseconds wait);

private:
    /// What identifies one version of the file: another game's write renames a new file in.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modifiedNs = 0;
        bool operator==(const Stamp& other) const;
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };

    /// Reads the file into the bests (merging by maximum); false when it is not usable.
    bool load();
    /// Writes every best; false (logged) when the file could not be written.
    bool save();
    /// Under the lock, merges and writes what is kept in memory only; `lockWait` bounds the
    /// wait for another game's lock.
    bool writeUnsaved(std::chrono::milliseconds lockWait);
    std::optional<Stamp> stampOfFile() const;
    /// A line of the stand-in's own in the Android log, at `level`'s priority.
    static void sayInLog(engine::LogLevel level, const std::string& line);
    /// Adds a best set at `setAt` to the days of `leaderboardId`: the day's record is kept
    /// at the higher of the two.
    void recordDay(const std::string& leaderboardId, const ScoreRecord& record);

    mutable std::mutex m_mutex;
    std::string m_path;
    std::map<std::string, uint64_t> m_best;
    /// Per leaderboard, the days' bests, oldest first.
    std::map<std::string, std::vector<ScoreRecord>> m_days;
    std::function<int64_t()> m_clock;
    std::optional<Stamp> m_stamp;
    bool m_fileRefused = false;
    bool m_unsaved = false;
    bool m_lockStalled = false;
    std::chrono::milliseconds m_lockWait{1000};
    engine::RepeatedLog m_writeErrors{&ScoreStore::sayInLog};
};

}  // namespace gpg
