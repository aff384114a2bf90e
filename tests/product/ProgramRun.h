#pragma once

#include "support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace producttest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A program started as a person or a script starts it: its own environment changes,
/// standard input from a text or closed, output to files in a scratch folder.
struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    /// Variables to set; an empty optional removes the variable.
    std::map<std::string, std::optional<std::string>> environment;
    /// Fed on standard input; none: standard input is closed.
    std::optional<std::string> input;
};

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

/// A running child; kill() or wait() it. The destructor kills a child still running.
class Child {
public:
    Child(const Launch& launch, const testsupport::TempDir& scratch, const std::string& tag)
        : m_out(scratch.file(tag + ".out")), m_err(scratch.file(tag + ".err")) {
        std::vector<std::string> all{launch.program};
        all.insert(all.end(), launch.arguments.begin(), launch.arguments.end());
        std::vector<char*> argv;
        for (std::string& each : all) {
            argv.push_back(each.data());
        }
        argv.push_back(nullptr);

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
        std::vector<std::string> envText;
        for (const auto& [name, value] : variables) {
            envText.push_back(name + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& each : envText) {
            envp.push_back(each.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (launch.input) {
            const std::string inPath = scratch.write(tag + ".in", *launch.input);
            posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        } else {
            posix_spawn_file_actions_addclose(&actions, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isStarted() const { return m_pid > 0; }

    /// Waits for the child to end; status -1 when it was killed by a signal or never ran.
    Finished wait() {
        Finished result;
        if (m_pid > 0) {
            int status = 0;
            if (waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status)) {
                result.status = WEXITSTATUS(status);
            }
            m_pid = -1;
        }
        result.out = readFile(m_out);
        result.err = readFile(m_err);
        return result;
    }

    /// Ends the child (SIGKILL) and reaps it.
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_out;
    std::string m_err;
};

/// Runs `launch` to its end.
inline Finished run(const Launch& launch, const testsupport::TempDir& scratch, const std::string& tag = "run") {
    Child child(launch, scratch, tag);
    return child.wait();
}

}  // namespace producttest
