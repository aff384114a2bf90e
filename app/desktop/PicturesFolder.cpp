/*
 * Runs xdg-user-dir as a child process, reads its output through a pipe and accepts the result
 * only if it is an existing folder other than home. find() tries that first, then Pictures under
 * HOME, then the caller's fallback, which it returns unchecked. A failure on the way becomes an
 * empty string, without a message.
 */
#include "PicturesFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace pictures_folder {
namespace {

// A folder's name is short; a program that says more is not answering the question.
constexpr size_t kMostAnswerBytes = 4096;

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::string askXdgUserDir() {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char* arguments[] = {program, which, nullptr};
    pid_t child = 0;
    const int started = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // With the parent's write end closed, read() returns 0 once the program's output ends; left
    // open, the loop below would wait forever.
    std::string answer;
    if (started == 0) {
        char buffer[512];
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            // Past the limit, output is still read but dropped, so a talkative program can finish
            // instead of blocking on a full pipe. Eight reads of 512 bytes reach 4096, and the
            // answer is then refused below.
            if (got > 0 && answer.size() < kMostAnswerBytes) {
                answer.append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || (got < 0 && errno != EINTR)) {
                break;
            }
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // waitpid() runs only for a child that started, and comes before the size check so that a
    // refused answer leaves no zombie.
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || answer.size() >= kMostAnswerBytes) {
        return {};
    }
    // An answer of just "/" ends up empty here and is refused by isFolder().
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '/')) {
        answer.pop_back();
    }
    const char* home = std::getenv("HOME");
    // Where no pictures folder is set up, xdg-user-dir answers with the home folder.
    if (!isFolder(answer) || (home != nullptr && sameFolder(answer, home))) {
        return {};
    }
    return answer;
}

std::string find(const std::string& fallback) {
    std::string folder = askXdgUserDir();
    if (!folder.empty()) {
        return folder;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME would make this test /Pictures at the root.
    if (home != nullptr && *home != '\0' && isFolder(std::string(home) + "/Pictures")) {
        return std::string(home) + "/Pictures";
    }
    return fallback;
}

}  // namespace pictures_folder
