// Runs one windowed program and measures it from outside, as a person watching `top` would,
// but exactly: the CPU it spends per second of a steady stretch, its frame rate, how long
// after its start it showed its first frame, and its peak resident memory.
//
//   window_run [--warmup SECONDS] [--measure SECONDS] [--log FILE] -- PROGRAM ARGUMENTS...
//
// The program must print, at exit, a JSON line with "framesDrawn", "firstFrameNs" and
// "lastFrameNs" (steady-clock nanoseconds), as `brimble --summary` and `window_bare
// --summary` do. CPU time (every thread's, from the kernel's CPU-time clock of the process)
// is read at the end of the warm-up and again after the measured stretch; the program is then asked
// to stop (SIGTERM, which SDL turns into a quit) and its peak resident set comes from wait4().
// Prints one line of name=value pairs:
//
//   cpu_per_s=0.412 fps=60.0 first_frame_ms=143.2 peak_rss_mib=101.3 frames=780 status=0
//
// Pin it (and so the program) to a core with taskset; the figures are the program's alone.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    double warmupSeconds = 3.0;
    double measureSeconds = 10.0;
    std::string logPath = "/dev/null";
    std::vector<std::string> command;
};

bool parseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (name == "--warmup") {
            options.warmupSeconds = std::atof(value);
        } else if (name == "--measure") {
            options.measureSeconds = std::atof(value);
        } else if (name == "--log") {
            options.logPath = value;
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i) {
        options.command.emplace_back(argv[i]);
    }
    return !options.command.empty() && options.warmupSeconds >= 0.0 && options.measureSeconds > 0.0;
}

/// CPU seconds every thread of `pid` has run so far, from the kernel's CPU-time clock of
/// that process (nanoseconds: /proc/PID/stat counts in ticks of 10 ms, too coarse for a
/// program that runs a fiftieth of the time).
std::optional<double> cpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec spent{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &spent) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

/// The number after "name": in the last JSON line of `output`, if there is one.
std::optional<double> summaryNumber(const std::string& output, const std::string& name) {
    const size_t line = output.rfind("{\"");
    if (line == std::string::npos) {
        return std::nullopt;
    }
    const std::string key = "\"" + name + "\":";
    const size_t at = output.find(key, line);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const char* start = output.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) {
        return std::nullopt;
    }
    return value;
}

long long nanoseconds(Clock::time_point instant) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: window_run [--warmup S] [--measure S] [--log FILE] -- "
                     "PROGRAM ARGUMENTS...\n");
        return 2;
    }
    int output[2];
    if (pipe(output) != 0) {
        std::perror("window_run: pipe");
        return 1;
    }
    std::vector<char*> argv2;
    for (std::string& word : options.command) {
        argv2.push_back(word.data());
    }
    argv2.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, 2, options.logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const Clock::time_point started = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv2[0], &actions, nullptr, argv2.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "window_run: cannot start %s: %s\n", argv2[0], std::strerror(spawned));
        return 1;
    }
    std::string printed;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
            printed.append(buffer, static_cast<size_t>(got));
        }
    });

    auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    std::this_thread::sleep_until(started + seconds(options.warmupSeconds));
    const std::optional<double> cpuBefore = cpuSeconds(child);
    const Clock::time_point measureStart = Clock::now();
    std::this_thread::sleep_until(measureStart + seconds(options.measureSeconds));
    const std::optional<double> cpuAfter = cpuSeconds(child);
    const double measured = std::chrono::duration<double>(Clock::now() - measureStart).count();

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    close(output[0]);

    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::optional<double> frames = summaryNumber(printed, "framesDrawn");
    const std::optional<double> first = summaryNumber(printed, "firstFrameNs");
    const std::optional<double> last = summaryNumber(printed, "lastFrameNs");
    if (!cpuBefore || !cpuAfter || !frames || !first || !last || *frames < 2) {
        std::fprintf(stderr,
                     "window_run: %s stopped early or printed no frame counters "
                     "(status %d)\n",
                     argv2[0], exitStatus);
        return 1;
    }
    const double fps = (*frames - 1.0) / ((*last - *first) / 1e9);
    const double firstFrameMs = (*first - static_cast<double>(nanoseconds(started))) / 1e6;
    std::printf(
        "cpu_per_s=%.4f fps=%.2f first_frame_ms=%.1f peak_rss_mib=%.1f frames=%.0f "
        "status=%d\n",
        (*cpuAfter - *cpuBefore) / measured, fps, firstFrameMs,
        static_cast<double>(usage.ru_maxrss) / 1024.0, *frames, exitStatus);
    return exitStatus == 0 ? 0 : 1;
}
