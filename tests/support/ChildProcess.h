#pragma once

// The one way tests start another program. A child always has a deadline, and it is
// killed and reaped on every way out of the test: wait() kills it past its deadline, and
// the destructor kills one still running, so a failing ASSERT that returns early leaves no
// process behind. Every test program links it (brimble_add_test adds the support library).

#include "support/TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

/// The whole of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

/// A program started as a person or a script starts it: its own environment changes,
/// standard input from a text or from /dev/null, output to files in a scratch folder.
struct Launch {
    /// A path, or a bare name looked up on PATH ("sqlite3", "sox").
    std::string program;
    std::vector<std::string> arguments;
    /// Variables to set; an empty optional removes the variable.
    std::map<std::string, std::optional<std::string>> environment;
    /// Fed on standard input; none: standard input reads as empty.
    std::optional<std::string> input;
    /// Standard error into the same file as standard output, in the order written (2>&1).
    bool errorToOutput = false;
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
    /// What it wrote on standard error; says why when the program could not be started.
    std::string err;
};

/// A running child; kill() or wait() it. The destructor kills a child still running.
class Child {
public:
    /// Starts `launch`; its output goes to TAG.out and TAG.err in `scratch`.
    Child(const Launch& launch, const TempDir& scratch, const std::string& tag);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isStarted() const { return m_pid > 0; }

    /// What the child has written on standard output so far.
    std::string outputSoFar() const;

    /// Waits until the child's standard output holds `text`. False when the child ends
    /// without writing it or `deadline` passes first; the child goes on running either way.
    bool waitForOutput(const std::string& text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(60));

    /// Waits for the child to end. One still running after `deadline` is killed and
    /// reported as hung, so a hang fails a test instead of stalling the suite. After
    /// kill(), it reports the kill.
    Finished wait(std::chrono::milliseconds deadline = std::chrono::seconds(120));

    /// Ends the child (SIGKILL) and reaps it; nothing happens to one that has ended.
    void kill();

private:
    bool isRunning();
    pid_t reap(int options);

    std::string m_program;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
    std::string m_startError;
    std::string m_out;
    std::string m_err;
};

/// Runs `launch` to its end (or its deadline).
Finished run(const Launch& launch, const TempDir& scratch, const std::string& tag = "run",
             std::chrono::milliseconds deadline = std::chrono::seconds(120));

}  // namespace testsupport
