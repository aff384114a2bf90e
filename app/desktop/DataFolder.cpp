/*
 * Fixes the path of one folder at construction, then serves two uses of it that exclude each other
 * through flock. A game calls open(), which makes the folder, locks it shared, tests a write and
 * clears leftovers; the descriptor in m_lockFd holds the lock until destruction. A reset checks
 * the folder, asks, locks it exclusively and deletes by file name. The two belong on separate
 * objects: after open(), reset() on the same object would be refused by that object's own shared
 * lock. open() leaves its failure text in m_error, while reset() prints its own.
 */
#include "DataFolder.h"

#include "GameFiles.h"
#include "StaleTemporaries.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The files the game writes, as the engine, the stand-ins and the game name them.
constexpr const char* kSettingsStore = "UserDefault.sqlite";
constexpr const char* kLeaderboards = "gpg-leaderboards.txt";

// Stops at one character so that the root folder "/" stays itself. The constructor compares paths
// as text, and "data/" would not equal "data".
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// O_DIRECTORY makes the call fail on anything but a folder. O_CLOEXEC matters for the lock: a
// program started by the game would otherwise inherit the descriptor and keep the folder locked
// after the game ends.
int openDirectory(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Device and inode together identify a folder, so one that was removed and made again under the
// same name does not pass. A path that no longer exists gives false too.
bool sameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Holds a lock on a folder for as long as it lives; flock on the folder itself, so there
// is no lock file to leave behind or to remove.
class FolderLock {
public:
    // Takes ownership of `fd` but does not lock it; lockForReset() does that. Closing the
    // descriptor is what releases the lock.
    explicit FolderLock(int fd) : m_fd(fd) {}
    ~FolderLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would close the same descriptor twice.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// What is wrong with one of the variables the default folder comes from.
std::string stateOf(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::string(name) + " is unset";
    }
    if (*value == '\0') {
        return std::string(name) + " is empty";
    }
    return std::string(name) + " is not an absolute path (\"" + value + "\")";
}

// Why there is no default folder, in the words a person can act on.
std::string whyNoDefault() {
    if (std::getenv("HOME") == nullptr && std::getenv("XDG_DATA_HOME") == nullptr) {
        return "HOME and XDG_DATA_HOME are unset";
    }
    // With HOME empty and the other unset this reads "HOME is empty and XDG_DATA_HOME is unset".
    return stateOf("HOME") + " and " + stateOf("XDG_DATA_HOME");
}

// Trims both ends because fgets leaves the newline in the answer: " Yes\n" becomes "yes". An empty
// line is a no. The casts are needed since the character functions are undefined for negative
// values.
bool isYes(std::string answer) {
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) {
        answer.pop_back();
    }
    size_t start = 0;
    while (start < answer.size() && std::isspace(static_cast<unsigned char>(answer[start]))) {
        ++start;
    }
    answer = answer.substr(start);
    for (char& c : answer) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return answer == "y" || answer == "yes";
}

// The first five of `names` in order, and how many more there are.
std::string namesOf(std::vector<std::string> names) {
    // A directory is read in no particular order; sorting the copy makes the message the same each
    // time. Seven names give five and "and 2 more".
    std::sort(names.begin(), names.end());
    std::string listed;
    for (size_t i = 0; i < names.size() && i < 5; ++i) {
        listed += (i == 0 ? "" : ", ") + names[i];
    }
    if (names.size() > 5) {
        listed += " and " + std::to_string(names.size() - 5) + " more";
    }
    return listed;
}

}  // namespace

DataFolder::DataFolder(const std::string& path) {
    if (path.empty()) {
        m_path = defaultPath();
        m_isDefault = !m_path.empty();
    } else {
        std::error_code error;
        // Made absolute so that a later change of working directory cannot move it, and normalised
        // as text: "x/../data/" under "/home" becomes "/home/data". Symbolic links are left in
        // place; refuseReset() resolves them.
        m_path = withoutTrailingSeparator(fs::absolute(path, error).lexically_normal().string());
        // Naming the default folder explicitly still counts as the default, so a reset accepts it
        // without a marker.
        m_isDefault = m_path == defaultPath();
    }
}

DataFolder::~DataFolder() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

std::string DataFolder::defaultPath() {
    return withoutTrailingSeparator(engine::FileUtils::getDefaultWritablePath(kFolderName));
}

std::string DataFolder::describe() const {
    if (m_path.empty()) {
        return "data: no folder known (" + whyNoDefault() + "); pass --data DIR\n";
    }
    return "data folder: " + m_path +
           "\n"
           "  settings store:         " +
           m_path + "/" + kSettingsStore +
           "\n"
           "  leaderboard stand-in:   " +
           m_path + "/" + kLeaderboards +
           "\n"
           "  window place:           " +
           m_path + "/" + kWindowPlacement +
           "\n"
           "  caches:                 " +
           m_path + "/ (avatar pictures, share screenshots, database copies)\n";
}

bool DataFolder::open() {
    if (m_path.empty()) {
        m_error = "no data folder: " + whyNoDefault() + "; pass --data DIR";
        return false;
    }
    // A reset may remove the folder between our making it and locking it; the lock only
    // counts once it is on the folder that the path still names.
    for (int attempt = 0; attempt < 3 && m_lockFd < 0; ++attempt) {
        if (!makeFolder()) {
            return false;
        }
        // Opened again on each attempt, since an earlier descriptor may belong to a folder that
        // has been removed.
        const int fd = openDirectory(m_path);
        if (fd < 0) {
            m_error = "data folder is not readable: " + m_path + " (" + std::strerror(errno) + ")";
            return false;
        }
        // False means the lock landed on a folder the path no longer names. That descriptor is
        // dropped and the next attempt makes the folder anew.
        if (lockShared(fd)) {
            m_lockFd = fd;
        } else {
            ::close(fd);
        }
    }
    if (m_lockFd < 0) {
        m_error = "data folder keeps disappearing: " + m_path;
        return false;
    }
    // Probed only under the lock, when no reset can remove the folder between the test and its
    // use. From here on a failure leaves the lock held until the object is destroyed.
    const int failure = probeWrite();
    if (failure != 0) {
        m_error = whyNotWritten(failure);
        return false;
    }
    // Comes last, once the folder is known to be writable. The name test passed along is the one a
    // reset uses, and the count only feeds the log.
    const size_t stale = stale_temporaries::remove(m_path, GameFiles::isGamesFile);
    if (stale > 0) {
        engine::log("brimble: removed %zu unfinished files that killed games left in %s", stale,
                    m_path.c_str());
    }
    return true;
}

bool DataFolder::makeFolder() {
    std::error_code error;
    // True only when this call created the folder; one that already existed gives false without an
    // error.
    const bool made = fs::create_directories(m_path, error);
    if (error == std::errc::filename_too_long) {
        m_error = "data folder name is too long for the file system: " + m_path;
        return false;
    }
    // Saved now because is_directory() overwrites `error`.
    const int cause = error.value();
    // Whether the folder exists decides, not the error above: if another process made it in the
    // meantime, that is success.
    if (!fs::is_directory(m_path, error)) {
        // A full disk is no question of permissions: say which it is.
        const bool noRoom = cause == ENOSPC || cause == EDQUOT || cause == EFBIG;
        m_error = noRoom ? whyNotWritten(cause) : "data folder is not writable: " + m_path;
        return false;
    }
    // A folder that was already there is never marked, which is what keeps a reset away from a
    // person's own folder given by --data.
    if (made) {
        std::ofstream marker(fs::path(m_path) / kMarkerName, std::ios::binary);
        marker << "Brimble keeps its settings, scores and caches here; "
                  "`brimble --reset-data` removes this folder.\n";
    }
    return true;
}

bool DataFolder::lockShared(int fd) const {
    // A reset holds its exclusive lock only while it removes the folder, so this waits for
    // milliseconds at most.
    int locked = flock(fd, LOCK_SH);
    // A signal can interrupt the wait, which is no reason to give up the lock.
    while (locked != 0 && errno == EINTR) {
        locked = flock(fd, LOCK_SH);
    }
    if (locked != 0) {
        // Some network file systems have no locks; the game still runs there.
        engine::logWarning(
            "brimble: cannot lock %s (%s); --reset-data will not know the game is running",
            m_path.c_str(), std::strerror(errno));
        return true;
    }
    // The wait may have ended because a reset finished removing this folder, so the lock is
    // checked against the path only after it is held.
    return sameFile(fd, m_path);
}

int DataFolder::probeWrite() const {
    // The process id keeps two games sharing the folder off each other's probe. GameFiles knows
    // this name, so a probe left by a killed game goes with a reset.
    const std::string probe = m_path + "/.brimble-write-test-" + std::to_string(getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    int failure = 0;
    // No fsync, which would cost every launch a wait on the disk: a full disk already
    // refuses the write (or, over the network, the close).
    errno = 0;
    if (::write(fd, "ok", 2) != 2) {
        // A short write sets no errno; as it was cleared beforehand, zero here means just that and
        // is reported as EIO, because returning 0 would mean success.
        failure = errno != 0 ? errno : EIO;
    }
    // Keeps the first cause: an error from close counts only if the write went well.
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    ::unlink(probe.c_str());
    return failure;
}

// Also used by makeFolder() for a full disk, so both give the same words. EFBIG has no case of its
// own and gets the general line with the system's text.
std::string DataFolder::whyNotWritten(int failure) const {
    switch (failure) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "data folder is not writable: " + m_path;
    case ENOSPC:
    case EDQUOT:
        return "no space left for the data folder: " + m_path + " (" + std::strerror(failure) + ")";
    default:
        return "cannot write in the data folder: " + m_path + " (" + std::strerror(failure) + ")";
    }
}

bool DataFolder::isGamesFolder() const {
    std::error_code error;
    // An error while looking for the marker reads as no marker, so doubt leads to a refusal.
    return m_isDefault || fs::is_regular_file(fs::path(m_path) / kMarkerName, error);
}

int DataFolder::reset(bool assumeYes, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::string folder;
    // A value here ends the run with that status, which may be 0; only an empty result lets the
    // reset go on, with `folder` filled in.
    if (const std::optional<int> refused = refuseReset(folder, out, err)) {
        return *refused;
    }
    if (!assumeYes && !askToRemove(in, out, err)) {
        return 1;
    }
    // Asked first, locked after: a game starting while the question waits is not held up.
    const int fd = openDirectory(folder);
    if (fd < 0) {
        std::fprintf(err, "brimble: cannot open %s: %s; nothing removed\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // Owns the descriptor before the lock is tried, so every return below closes it and releases
    // the folder.
    FolderLock lock(fd);
    if (!lockForReset(fd, err)) {
        return 1;
    }
    std::vector<std::string> kept;
    if (!removeGamesFiles(folder, kept, err)) {
        return 1;
    }
    // Files left over are not a failure: the status is 0 and the folder is not touched.
    if (!kept.empty()) {
        std::fprintf(out,
                     "brimble: removed the game's files from %s; kept %zu it did not make (%s), "
                     "so the folder stays\n",
                     m_path.c_str(), kept.size(), namesOf(kept).c_str());
        return 0;
    }
    return removeEmptyFolder(folder, out, err) ? 0 : 1;
}

std::optional<int> DataFolder::refuseReset(std::string& folder, std::FILE* out,
                                           std::FILE* err) const {
    if (m_path.empty()) {
        std::fprintf(err, "brimble: no data folder: %s; pass --data DIR\n", whyNoDefault().c_str());
        return 1;
    }
    std::error_code error;
    // Looks at the link itself, so a link to nowhere is not reported as "no data"; it fails in
    // canonical() below instead.
    const fs::file_status status = fs::symlink_status(m_path, error);
    if (!fs::exists(status)) {
        std::fprintf(out, "brimble: no data at %s; nothing to remove\n", m_path.c_str());
        return 0;
    }
    // Through a symbolic link the data is in the folder it points to; removing only the
    // link would report success and keep every file.
    folder = fs::canonical(m_path, error).string();
    // The left side is tested first, while `error` still holds the result of canonical();
    // is_directory() then overwrites it.
    if (error || !fs::is_directory(folder, error)) {
        std::fprintf(err, "brimble: %s is not a folder; nothing removed\n", m_path.c_str());
        return 1;
    }
    if (!isGamesFolder()) {
        std::fprintf(err,
                     "brimble: %s was not made by brimble (it has no %s); nothing removed. "
                     "Remove it yourself if it holds only the game's data\n",
                     m_path.c_str(), kMarkerName);
        return 1;
    }
    return std::nullopt;
}

bool DataFolder::askToRemove(std::FILE* in, std::FILE* out, std::FILE* err) const {
    std::fprintf(
        out, "Remove the game's files from %s (settings, best score, leaderboard, caches)? [y/N] ",
        m_path.c_str());
    // The question ends without a newline, so it could stay in the buffer while the program waits
    // for an answer.
    std::fflush(out);
    char line[256];
    // End of input is treated as no answer, so a run without a terminal removes nothing unless
    // --yes is given.
    if (in == nullptr || std::fgets(line, sizeof line, in) == nullptr) {
        std::fprintf(out, "\n");
        std::fprintf(err,
                     "brimble: no answer on standard input; nothing removed (pass --yes to remove "
                     "without asking)\n");
        return false;
    }
    if (!isYes(line)) {
        std::fprintf(out, "brimble: nothing removed\n");
        return false;
    }
    return true;
}

bool DataFolder::lockForReset(int fd, std::FILE* err) const {
    // Does not wait, because a game holds its shared lock for its whole run. Unlike lockShared(),
    // a file system without locks means refusal here: deleting needs proof that no game is
    // running.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (errno == EWOULDBLOCK) {
        std::fprintf(err,
                     "brimble: a running brimble is using %s; close it first; nothing removed\n",
                     m_path.c_str());
    } else {
        std::fprintf(err, "brimble: cannot lock %s to remove it: %s; nothing removed\n",
                     m_path.c_str(), std::strerror(errno));
    }
    return false;
}

bool DataFolder::removeGamesFiles(const std::string& folder, std::vector<std::string>& kept,
                                  std::FILE* err) {
    // Only what the game makes: a person may keep other files here, and they stay.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        // is_regular_file() follows links, so is_symlink() is needed to catch one whose target is
        // gone. Removing a link leaves its target alone. A subfolder is kept even if it bears one
        // of the game's names.
        const bool isFile = entry.is_regular_file(kind) || entry.is_symlink(kind);
        if (!isFile || !GameFiles::isGamesFile(name)) {
            kept.push_back(name);
            continue;
        }
        // remove() gives false without an error when the file had already vanished. Stopping here
        // does not bring back the files removed so far.
        if (!fs::remove(entry.path(), error) || error) {
            std::fprintf(err, "brimble: cannot remove %s: %s\n", entry.path().c_str(),
                         error ? error.message().c_str() : "it went away");
            return false;
        }
    }
    // A folder that cannot be opened yields an empty loop; without this test it would pass for one
    // with nothing in it.
    if (error) {
        std::fprintf(err, "brimble: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool DataFolder::removeEmptyFolder(const std::string& folder, std::FILE* out,
                                   std::FILE* err) const {
    std::error_code error;
    // Removes a folder only when it is empty, so a file that appeared since the listing makes this
    // fail and survives.
    fs::remove(folder, error);
    if (error) {
        std::fprintf(err, "brimble: cannot remove %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    // The paths differ when a link was followed. If "/home/data" pointed to "/mnt/d", the link now
    // leads nowhere and goes too. If only a parent was a link, the path is already gone and this
    // does nothing.
    if (folder != m_path) {
        fs::remove(m_path, error);
    }
    std::fprintf(out, "brimble: removed %s\n", m_path.c_str());
    return true;
}
