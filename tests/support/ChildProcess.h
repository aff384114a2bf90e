#pragma once

#include "support/Emulation.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

/// The whole of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processor an ELF file is built for (its e_machine field); 0 when it is no ELF file.
inline uint16_t elfMachineOf(const std::string& path) {
    unsigned char head[20] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != 0x7f || head[1] != 'E' ||
        head[2] != 'L' || head[3] != 'F') {
        return 0;
    }
    // Both processors the game is built for are little-endian.
    return static_cast<uint16_t>(head[18] | head[19] << 8);
}

/// The words that start `program`. The emulator a cross build runs its tests under cannot
/// start a program built for the emulated processor by itself: such a program is started
/// through the emulator too. The build machine's own tools (sh, sqlite3) run as they are.
inline std::vector<std::string> commandFor(const std::string& program) {
    std::vector<std::string> words;
    const char* emulator = testEmulator();
    if (emulator != nullptr && elfMachineOf(program) != 0 &&
        elfMachineOf(program) == elfMachineOf("/proc/self/exe")) {
        std::istringstream split(emulator);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
    }
    words.push_back(program);
    return words;
}

/// A program started as a person or a script starts it: its own environment changes,
/// standard input from a text or from /dev/null, output to files in a scratch folder.
struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    /// Variables to set; an empty optional removes the variable.
    std::map<std::string, std::optional<std::string>> environment;
    /// Fed on standard input; none: standard input reads as empty.
    std::optional<std::string> input;
};

/// How a child ended, and what it wrote.
struct Finished {
    /// Exit code; -1 when it did not exit normally or never ran.
    int status = -1;
    /// The signal that ended it, 0 for none.
    int signal = 0;
    /// True when it outran its deadline and was killed.
    bool hung = false;
    std::string out;
    std::string err;
};

/// A running child; kill() or wait() it. The destructor kills a child still running.
class Child {
public:
    Child(const Launch& launch, const TempDir& scratch, const std::string& tag)
        : m_out(scratch.file(tag + ".out")), m_err(scratch.file(tag + ".err")) {
        std::vector<std::string> argumentText = commandFor(launch.program);
        argumentText.insert(argumentText.end(), launch.arguments.begin(), launch.arguments.end());
        std::vector<std::string> environmentText = environmentOf(launch);
        std::vector<char*> argv = pointersTo(argumentText);
        std::vector<char*> envp = pointersTo(environmentText);

        const std::string inPath =
            launch.input ? scratch.write(tag + ".in", *launch.input) : "/dev/null";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isStarted() const { return m_pid > 0; }

    /// Sends `signal` (SIGSTOP, SIGCONT, ...) to the running child; false when none runs.
    bool signal(int signal) { return m_pid > 0 && ::kill(m_pid, signal) == 0; }

    /// Waits until the child's standard output holds `text`; false when the child ends or
    /// `deadline` passes first.
    bool waitForOutput(const std::string& text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < until) {
            if (readFile(m_out).find(text) != std::string::npos) {
                return true;
            }
            int status = 0;
            if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != 0) {
                m_pid = -1;
                return readFile(m_out).find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    /// Waits for the child to end. One still running after `deadline` is killed and
    /// reported as hung, so a hang fails a test instead of stalling the suite.
    Finished wait(std::chrono::seconds deadline = std::chrono::seconds(120)) {
        Finished result;
        if (m_pid > 0) {
            const auto until = std::chrono::steady_clock::now() + deadline;
            int status = 0;
            while (waitpid(m_pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    result.hung = true;
                    ::kill(m_pid, SIGKILL);
                    waitpid(m_pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (WIFEXITED(status)) {
                result.status = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                result.signal = WTERMSIG(status);
            }
            m_pid = -1;
        }
        result.out = readFile(m_out);
        result.err = readFile(m_err);
        return result;
    }

    /// Ends the child (SIGKILL, which also ends a stopped one) and reaps it.
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::kill(m_pid, SIGCONT);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

private:
    // This process's environment with the launch's changes applied, as NAME=value texts.
    static std::vector<std::string> environmentOf(const Launch& launch) {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            const size_t equals = text.find('=');
            if (equals != std::string::npos) {
                variables[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        for (const auto& [name, value] : launch.environment) {
            if (value) {
                variables[name] = *value;
            } else {
                variables.erase(name);
            }
        }
        std::vector<std::string> texts;
        for (const auto& [name, value] : variables) {
            texts.push_back(name + "=" + value);
        }
        return texts;
    }

    // A null-terminated list of pointers into `texts`, which must outlive it.
    static std::vector<char*> pointersTo(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& each : texts) {
            pointers.push_back(each.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    pid_t m_pid = -1;
    std::string m_out;
    std::string m_err;
};

/// `launch` under a limit on the size of every file it writes (`bytes`, rounded down to
/// 512-byte blocks), which stands in for a full disk without mounting anything: a write past
/// it fails (EFBIG) instead of ending the program with SIGXFSZ.
inline Launch withFileSizeLimit(const Launch& launch, long long bytes) {
    Launch limited = launch;
    limited.program = "/bin/sh";
    // The shell execs the program as it would be started itself (behind the emulator of a
    // cross build), so the limit holds for whatever does the writing.
    const std::vector<std::string> command = commandFor(launch.program);
    limited.arguments = {
        "-c", "trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + " && exec \"$0\" \"$@\""};
    limited.arguments.insert(limited.arguments.end(), command.begin(), command.end());
    limited.arguments.insert(limited.arguments.end(), launch.arguments.begin(),
                             launch.arguments.end());
    return limited;
}

/// Runs `launch` to its end (or its deadline).
inline Finished run(const Launch& launch, const TempDir& scratch, const std::string& tag = "run",
                    std::chrono::seconds deadline = std::chrono::seconds(120)) {
    Child child(launch, scratch, tag);
    return child.wait(deadline);
}

}  // namespace testsupport
