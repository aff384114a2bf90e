#pragma once

#include "support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace proof {

/// How one run of the desktop program ended.
struct HostRun {
    /// Exit code; -1 when it did not exit normally.
    int status = -1;
    /// The signal that ended it, 0 for none.
    int signal = 0;
    /// True when it outran its deadline and was killed.
    bool hung = false;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string builtAssets() { return std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets"; }

/// Runs the desktop program with `arguments`, its output in files of `dir`. A run still
/// going after `deadline` is killed and reported as hung, so a hang fails a test instead of
/// stalling the suite.
inline HostRun runHost(const std::vector<std::string>& arguments, const testsupport::TempDir& dir,
                       std::chrono::seconds deadline = std::chrono::seconds(60)) {
    std::vector<std::string> all{BRIMBLE_HOST_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& each : all) {
        argv.push_back(each.data());
    }
    argv.push_back(nullptr);
    const std::string outPath = dir.file("host-out.txt");
    const std::string errPath = dir.file("host-err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    HostRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.err = "cannot start the program";
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto until = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            run.hung = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

}  // namespace proof
