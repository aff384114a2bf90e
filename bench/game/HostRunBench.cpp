// Runs of the desktop program, measured from outside: start-up to the first drawn frame of
// the home screen, and the peak resident memory of a game played on the tabpro84 profile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string hostProgram() {
    const char* build = std::getenv("BRIMBLE_BUILD_DIR");
    return std::string(build != nullptr ? build : BRIMBLE_DEFAULT_BUILD_DIR) + "/brimble";
}

/// Runs the host with `arguments`; returns its exit status and fills its resource usage.
int runHost(const std::vector<std::string>& arguments, rusage& usage) {
    std::vector<std::string> all{hostProgram()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& each : all) {
        argv.push_back(each.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string temporaryDirectory() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/brimble-bench-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    const std::string data = temporaryDirectory();
    for (auto _ : state) {
        rusage usage{};
        // One frame: the launch, the home scene's entry and its first drawing, then exit.
        if (runHost({"--headless", "--frames", "1", "--data", data}, usage) != 0) {
            state.SkipWithError("the host did not run (is build/brimble built with its assets?)");
            break;
        }
    }
    std::filesystem::remove_all(data);
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PeakMemoryTabPro84(benchmark::State& state) {
    const std::string data = temporaryDirectory();
    long peakKilobytes = 0;
    for (auto _ : state) {
        rusage usage{};
        // Twenty seconds of play, drawn, at the largest profile's frame.
        if (runHost({"--headless", "--frame", "1600x2560", "--autoplay", "--frames", "1200",
                     "--data", data},
                    usage) != 0) {
            state.SkipWithError("the host did not run (is build/brimble built with its assets?)");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
    }
    std::filesystem::remove_all(data);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.counters["goal_MB"] = 200;
}
BENCHMARK(BM_PeakMemoryTabPro84)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
