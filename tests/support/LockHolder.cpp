// A second game caught holding a lock: takes the lock the game takes on one of its files,
// says "locked" on standard output and keeps it until it is killed. A test stops it with
// SIGSTOP to play a game frozen by a debugger or a closed laptop lid.
//
//   brimble_lock_holder flock FILE     an exclusive flock, as the leaderboard stand-in takes
//   brimble_lock_holder sqlite FILE    an open write transaction on an SQLite store
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int holdFlock(const char* path) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}

int holdWriteTransaction(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", path, sqlite3_errmsg(db));
        return 1;
    }
    return 0;  // the connection stays open, and the transaction with it
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimble_lock_holder flock|sqlite FILE\n");
        return 2;
    }
    const std::string kind = argv[1];
    const int status = kind == "flock"    ? holdFlock(argv[2])
                       : kind == "sqlite" ? holdWriteTransaction(argv[2])
                                          : 2;
    if (status != 0) {
        return status;
    }
    const char ready[] = "locked\n";
    if (::write(STDOUT_FILENO, ready, std::strlen(ready)) < 0) {
        return 1;
    }
    for (;;) {
        ::pause();
    }
}
