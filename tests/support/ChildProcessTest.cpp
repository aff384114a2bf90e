/*
 * Launches short sh scripts through run() and Child and checks what comes back in Finished: exit
 * status, signal, hang flag and captured text. Each test has its own TempDir, declared before any
 * child so that it outlives it. The later tests hold a Child directly, since they act on it
 * between its start and wait().
 */
#include "support/ChildProcess.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace {

using testsupport::Child;
using testsupport::Launch;

// The bare name has no slash, so Child skips its access() check and leaves the lookup to PATH.
Launch shell(const std::string& script) {
    Launch launch;
    launch.program = "sh";
    launch.arguments = {"-c", script};
    return launch;
}

TEST(ChildProcess, InputEnvironmentAndOutputReachTheirPlaces) {
    testsupport::TempDir scratch;
    // `${HOME-unset}` falls back only when HOME is absent, not when it is empty, so this proves
    // the variable was removed.
    Launch launch = shell("cat; echo \"$BRIMBLE_PROBE ${HOME-unset}\"; echo oops >&2; exit 3");
    launch.input = "fed\n";
    launch.environment["BRIMBLE_PROBE"] = "set";
    launch.environment["HOME"] = std::nullopt;
    const testsupport::Finished finished = testsupport::run(launch, scratch);
    EXPECT_EQ(finished.status, 3);
    EXPECT_EQ(finished.out, "fed\nset unset\n");
    EXPECT_EQ(finished.err, "oops\n");

    launch = shell("echo one; echo two >&2; echo three");
    launch.errorToOutput = true;
    EXPECT_EQ(testsupport::run(launch, scratch).out, "one\ntwo\nthree\n");
}

TEST(ChildProcess, AChildPastItsDeadlineIsKilledAndReportedAsHung) {
    testsupport::TempDir scratch;
    const auto start = std::chrono::steady_clock::now();
    const testsupport::Finished finished =
        testsupport::run(shell("sleep 60"), scratch, "hang", std::chrono::milliseconds(200));
    EXPECT_TRUE(finished.hung);
    EXPECT_EQ(finished.signal, SIGKILL);
    EXPECT_EQ(finished.status, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// However a test leaves (a failed ASSERT returns at once), the child does not outlive it,
// not even as a zombie.
TEST(ChildProcess, LeavingTheScopeKillsAndReapsAChildStillRunning) {
    testsupport::TempDir scratch;
    pid_t pid = 0;
    {
        // exec keeps the shell's pid, so the number printed by `$$` is also that of the sleep.
        Child child(shell("echo $$; exec sleep 60"), scratch, "left");
        ASSERT_TRUE(child.isStarted());
        // Waiting for the newline ensures the whole pid is written before it is parsed.
        ASSERT_TRUE(child.waitForOutput("\n"));
        pid = static_cast<pid_t>(std::stol(child.outputSoFar()));
        ASSERT_EQ(::kill(pid, 0), 0) << "the child runs";
    }
    // Signal 0 only probes; a zombie would still answer it, so ESRCH proves the reaping too.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "killed and reaped";
}

TEST(ChildProcess, AKilledChildReportsTheSignal) {
    testsupport::TempDir scratch;
    Child child(shell("exec sleep 60"), scratch, "killed");
    // This already reaps the child, so wait() reads the stored status.
    child.kill();
    const testsupport::Finished finished = child.wait();
    EXPECT_EQ(finished.signal, SIGKILL);
    EXPECT_FALSE(finished.hung);
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy) {
    testsupport::TempDir scratch;
    Launch launch;
    launch.program = scratch.file("no-such-program");
    Child child(launch, scratch, "missing");
    EXPECT_FALSE(child.isStarted());
    EXPECT_FALSE(child.waitForOutput("anything", std::chrono::milliseconds(50)));
    const testsupport::Finished finished = child.wait();
    EXPECT_EQ(finished.status, -1);
    EXPECT_NE(finished.err.find("cannot start " + launch.program), std::string::npos)
        << finished.err;
}

}  // namespace
