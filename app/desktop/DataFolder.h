#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

/// The folder where the game keeps everything it writes: the settings store, the
/// leaderboard stand-in's scores and the caches (avatar pictures, share screenshots, working
/// copies of databases). By default "brimble" under the XDG data directory.
///
/// A running game holds a shared lock on the folder, so that --reset-data never removes it
/// from under a game (two games may share it: the settings store is safe for that). A folder
/// the game makes itself is marked with kMarkerName; --reset-data removes only the default
/// folder or a marked one, so a mistyped --data can never empty someone's own folder.
class DataFolder {
public:
    /// The file that marks a folder as made by the game.
    static constexpr const char* kMarkerName = ".brimble-data";
    /// The game's folder under the user's data directory, when no --data is given.
    static constexpr const char* kFolderName = "brimble";
    /// The window's remembered place, size and fullscreen state (a window's game only).
    static constexpr const char* kWindowPlacement = "window.txt";

    /// `path`: the folder (from --data), or empty for the default one.
    explicit DataFolder(const std::string& path);
    ~DataFolder();

    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    /// $XDG_DATA_HOME/brimble, or ~/.local/share/brimble when that is unset or relative;
    /// empty when neither is known. No trailing separator.
    static std::string defaultPath();

    /// The folder, without a trailing separator; empty when there is no default.
    const std::string& getPath() const { return m_path; }

    /// Lines for --help naming where each kind of data lives in this folder.
    std::string describe() const;

    /// Makes the folder if missing (marked as the game's), takes the shared lock that lasts
    /// as long as this object, proves the folder writable and removes what writes of killed
    /// games left in it (StaleTemporaries). False, with getError() set.
    [[nodiscard]] bool open();

    /// --reset-data: asks one y/N line on `in` (unless `assumeYes`), then removes the files the
    /// game makes in the folder (GameFiles), and the folder itself once nothing else is left
    /// in it; other files stay, and are named. Refuses a folder that is not the game's, one
    /// that a running game holds, and a missing answer. Messages go to `out` and `err`;
    /// returns the exit status.
    int reset(bool assumeYes, std::FILE* in, std::FILE* out, std::FILE* err);

    const std::string& getError() const { return m_error; }

private:
    bool isGamesFolder() const;
    /// Makes the folder if missing, marked as the game's; false with m_error set.
    bool makeFolder();
    /// The shared lock on the folder's descriptor `fd`; false when the path no longer
    /// names that folder (a reset removed it meanwhile). Where there are no locks, true.
    bool lockShared(int fd) const;
    // The steps of reset(), each saying on `out` or `err` what went wrong.
    /// The exit status of a reset refused (or with nothing to do); empty, with `folder` the
    /// folder the path leads to, when it may go on.
    std::optional<int> refuseReset(std::string& folder, std::FILE* out, std::FILE* err) const;
    /// The one y/N question; true on yes.
    bool askToRemove(std::FILE* in, std::FILE* out, std::FILE* err) const;
    /// The exclusive lock on the folder's descriptor `fd`, refused while a game holds it.
    bool lockForReset(int fd, std::FILE* err) const;
    /// Removes the game's files from `folder`; what it did not make goes into `kept`.
    static bool removeGamesFiles(const std::string& folder, std::vector<std::string>& kept,
                                 std::FILE* err);
    /// Removes `folder`, now empty, and the link to it the path was.
    bool removeEmptyFolder(const std::string& folder, std::FILE* out, std::FILE* err) const;
    /// Writes and removes a small file in the folder: 0, or the errno of what failed.
    int probeWrite() const;
    /// The line for a folder that could not be written, naming the cause (`failure`, an
    /// errno).
    std::string whyNotWritten(int failure) const;

    std::string m_path;
    bool m_isDefault = false;
    int m_lockFd = -1;
    std::string m_error;
};
