#pragma once

// The one way tests start another program. A child always has a deadline, and it is
// killed and reaped on every way out of the test: wait() kills it past its deadline, and
// the destructor kills one still running, so a failing ASSERT that returns early leaves no
// process behind. Every test program links it (brimble_add_test adds the support library).

#include "support/Emulation.h"
#include "support/TempDir.h"

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

/// The whole of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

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

    /// Sends `signal` (SIGSTOP, SIGCONT, ...) to the running child; false when none runs.
    bool signal(int signal);

    /// What the child has written on standard output so far.
    std::string outputSoFar() const;

    /// What the child has written on standard error so far.
    std::string errorsSoFar() const;

    /// Waits until the child's standard output holds `text`. False when the child ends
    /// without writing it or `deadline` passes first; the child goes on running either way.
    bool waitForOutput(const std::string& text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(60));
    /// The same for its standard error (where the engine logs).
    bool waitForErrors(const std::string& text,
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

    bool waitForText(const std::string& path, const std::string& text,
                     std::chrono::milliseconds deadline);

    std::string m_program;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
    std::string m_startError;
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

/// `launch` as a user whom permission bits stop. Root is not stopped by them, so as root it
/// runs without the capabilities that override them (through setpriv, which leaves them out
/// of what the program can ever hold): a read-only file is read-only to it, and a file of
/// another user is not its to change. Anyone else's launch is returned as it is.
inline Launch withPermissionsEnforced(const Launch& launch) {
    if (::geteuid() != 0) {
        return launch;
    }
    Launch limited = launch;
    limited.program = "setpriv";
    limited.arguments = {"--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
    const std::vector<std::string> command = commandFor(launch.program);
    limited.arguments.insert(limited.arguments.end(), command.begin(), command.end());
    limited.arguments.insert(limited.arguments.end(), launch.arguments.begin(),
                             launch.arguments.end());
    return limited;
}

/// Runs `launch` to its end (or its deadline).
Finished run(const Launch& launch, const TempDir& scratch, const std::string& tag = "run",
             std::chrono::milliseconds deadline = std::chrono::seconds(120));

}  // namespace testsupport
