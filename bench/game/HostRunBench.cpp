// Runs of the desktop program, measured from outside: start-up (the whole run of one drawn
// home frame, and how long after the start that frame was drawn), and the peak resident
// memory of games played, every frame drawn and every screen seen, on the default frame and
// on the tabpro84 profile's. Headless runs draw in software.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string hostProgram() {
    const char* build = std::getenv("BRIMBLE_BUILD_DIR");
    return std::string(build != nullptr ? build : BRIMBLE_DEFAULT_BUILD_DIR) + "/brimble";
}

/// How one run of the host went.
struct HostRun {
    int status = -1;
    rusage usage{};
    /// When it was started, on the steady clock, and what it printed (its summary).
    std::chrono::steady_clock::time_point started;
    std::string printed;
};

/// Runs the host with `arguments`, its output into `output` (a file).
HostRun runHost(const std::vector<std::string>& arguments, const std::string& output) {
    HostRun run;
    std::vector<std::string> all{hostProgram()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& each : all) {
        argv.push_back(each.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    run.started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    if (wait4(child, &status, 0, &run.usage) != child) {
        return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    run.printed = text.str();
    return run;
}

/// Milliseconds from the start of `run` to its first drawn frame, from its summary's
/// "firstFrameNs" (the steady clock); negative when it says none.
double firstFrameMs(const HostRun& run) {
    const std::string key = "\"firstFrameNs\":";
    const size_t at = run.printed.find(key);
    if (at == std::string::npos) {
        return -1.0;
    }
    const long long shown = std::atoll(run.printed.c_str() + at + key.size());
    const long long started =
        std::chrono::duration_cast<std::chrono::nanoseconds>(run.started.time_since_epoch())
            .count();
    return shown > 0 ? static_cast<double>(shown - started) / 1e6 : -1.0;
}

std::string temporaryDirectory() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/brimble-bench-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    const std::string data = temporaryDirectory();
    std::vector<double> firstFrames;
    for (auto _ : state) {
        // One frame: the launch, the home scene's entry and its drawing, then exit.
        const HostRun run = runHost(
            {"--headless", "--frames", "1", "--draw-every-frame", "--data", data}, data + "/out");
        if (run.status != 0 || firstFrameMs(run) < 0.0) {
            state.SkipWithError("the host did not run (is build/brimble built with its assets?)");
            break;
        }
        firstFrames.push_back(firstFrameMs(run));
    }
    std::filesystem::remove_all(data);
    if (!firstFrames.empty()) {
        std::sort(firstFrames.begin(), firstFrames.end());
        state.counters["first_frame_ms"] = firstFrames[firstFrames.size() / 2];
    }
    state.counters["goal_ms"] = 120;
    state.counters["first_frame_goal_ms"] = 150;
}
BENCHMARK(BM_StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

/// Forty seconds of play at `frame`, every frame drawn: the peak resident set. A few taps
/// where no button is, early on, lose a game or two, so the game-over screen is in it too.
void peakMemory(benchmark::State& state, const char* frame, double goalMiB) {
    const std::string data = temporaryDirectory();
    const std::string script = data + "/misplays.txt";
    {
        std::ofstream misplays(script);
        for (int at = 600; at <= 1200; at += 40) {
            misplays << at << " tap 5 470\n";
        }
    }
    long peakKilobytes = 0;
    for (auto _ : state) {
        const HostRun run =
            runHost({"--headless", "--frame", frame, "--autoplay", "--script", script, "--frames",
                     "2400", "--draw-every-frame", "--data", data},
                    data + "/out");
        if (run.status != 0) {
            state.SkipWithError("the host did not run (is build/brimble built with its assets?)");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, run.usage.ru_maxrss);
    }
    std::filesystem::remove_all(data);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.counters["goal_MiB"] = goalMiB;
}

void BM_PeakMemoryDefaultFrame(benchmark::State& state) {
    peakMemory(state, "720x1280", 64);
}
BENCHMARK(BM_PeakMemoryDefaultFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PeakMemoryTabPro84(benchmark::State& state) {
    peakMemory(state, "1600x2560", 96);
}
BENCHMARK(BM_PeakMemoryTabPro84)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
