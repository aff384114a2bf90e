#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// This process's environment with the launch's changes applied, as NAME=value texts.
std::vector<std::string> environmentOf(const Launch& launch) {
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
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& each : texts) {
        pointers.push_back(each.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Child::Child(const Launch& launch, const TempDir& scratch, const std::string& tag)
    : m_program(launch.program),
      m_out(scratch.file(tag + ".out")),
      m_err(scratch.file(tag + ".err")) {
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
    if (launch.errorToOutput) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    // A path that cannot run is refused here, not by the spawn: a spawn under an emulator
    // (a cross build's tests) cannot hand an exec error back and ends its child with 127.
    const bool runnable =
        launch.program.find('/') == std::string::npos || access(launch.program.c_str(), X_OK) == 0;
    const int error =
        runnable ? posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                 : errno;
    if (error != 0) {
        m_pid = -1;
        m_startError = "cannot start " + m_program + ": " + std::strerror(error) + "\n";
    }
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
    kill();
}

std::string Child::outputSoFar() const {
    return readFile(m_out);
}

std::string Child::errorsSoFar() const {
    return readFile(m_err);
}

bool Child::waitForOutput(const std::string& text, std::chrono::milliseconds deadline) {
    return waitForText(m_out, text, deadline);
}

bool Child::waitForErrors(const std::string& text, std::chrono::milliseconds deadline) {
    return waitForText(m_err, text, deadline);
}

bool Child::waitForText(const std::string& path, const std::string& text,
                        std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    auto pause = std::chrono::milliseconds(1);
    while (readFile(path).find(text) == std::string::npos) {
        if (!isRunning() || std::chrono::steady_clock::now() > until) {
            return readFile(path).find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
    return true;
}

Finished Child::wait(std::chrono::milliseconds deadline) {
    Finished result;
    if (m_pid > 0) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        // Short runs (a command-line tool) end in a millisecond or two: look often at
        // first, then every 10 ms.
        auto pause = std::chrono::milliseconds(1);
        while (!m_ended && reap(WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                result.hung = true;
                kill();
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(10));
        }
        if (WIFEXITED(m_status)) {
            result.status = WEXITSTATUS(m_status);
        } else if (WIFSIGNALED(m_status)) {
            result.signal = WTERMSIG(m_status);
        }
    }
    result.out = readFile(m_out);
    result.err = m_startError + readFile(m_err);
    return result;
}

bool Child::signal(int signal) {
    return m_pid > 0 && !m_ended && ::kill(m_pid, signal) == 0;
}

void Child::kill() {
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);  // ends a child stopped with SIGSTOP as well
        reap(0);
    }
}

// True while the child has not ended (an ended child is reaped here, once).
bool Child::isRunning() {
    return m_pid > 0 && !m_ended && reap(WNOHANG) == 0;
}

// waitpid once the child can be reaped: the pid, 0 while it still runs.
pid_t Child::reap(int options) {
    pid_t reaped = 0;
    do {
        reaped = waitpid(m_pid, &m_status, options);
    } while (reaped < 0 && errno == EINTR);
    if (reaped < 0) {
        m_status = 0x7f;  // lost: neither an exit nor a signal, so it reads as status -1
    }
    if (reaped != 0) {
        m_ended = true;
    }
    return reaped;
}

Finished run(const Launch& launch, const TempDir& scratch, const std::string& tag,
             std::chrono::milliseconds deadline) {
    Child child(launch, scratch, tag);
    return child.wait(deadline);
}

}  // namespace testsupport
