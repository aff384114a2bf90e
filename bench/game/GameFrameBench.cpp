// One frame of a game in play, headless: the update alone, and the update with drawing at
// 720 x 1280. The bot plays meanwhile, so frames include jumps, landings, scrolls, recycled
// nests, game overs and replays, as a real session does.
#include "AutoPlayer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// At namespace scope because the exit handler is a plain function pointer and can capture nothing.
std::string s_dataDirectory;

/// Launches the game once for the whole program and plays until a game is on the screen.
AutoPlayer& launchedGame() {
    // The lambda runs on the first call only. Both benchmarks, and repeated calls of each, carry
    // on with the same game and the same bot.
    static AutoPlayer* player = [] {
        const char* build = std::getenv("BRIMBLE_BUILD_DIR");
        const std::string root = build != nullptr ? build : BRIMBLE_DEFAULT_BUILD_DIR;
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/brimble-bench-XXXXXX";
        s_dataDirectory = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        engine::FileUtils::getInstance()->setResourceRoot(root + "/assets");
        engine::FileUtils::getInstance()->setWritablePath(s_dataDirectory + "/data/");
        // A fixed seed, so the random numbers start from the same point in every run.
        platform::seedRandom(2024);

        engine::ViewSettings settings;
        settings.frameSize = engine::Size(720, 1280);
        settings.headless = true;
        // The paths, the seed and these defaults are all set before the launch below, which is
        // handed none of them.
        engine::View::setDefaultSettings(settings);
        GameApplication* application = brimbleCreateApplication();
        application->initGLContextAttrs();
        application->applicationDidFinishLaunching();

        auto* bot = new AutoPlayer();
        engine::Director* director = engine::Director::getInstance();
        director->setDrawingEnabled(false);
        // Stops as soon as a GameScene is running, or after 600 frames, ten seconds at 60 Hz. If
        // none has appeared by then, playFrames() reports it and skips.
        for (int frame = 0;
             frame < 600 && dynamic_cast<GameScene*>(director->getRunningScene()) == nullptr;
             ++frame) {
            bot->beforeFrame();
            director->stepFrame();
        }
        // Registered after s_dataDirectory was constructed, so it runs before that string is
        // destroyed. The director goes first, then the directory.
        std::atexit([] {
            engine::Director::destroyInstance();
            std::error_code ignored;
            std::filesystem::remove_all(s_dataDirectory, ignored);
        });
        return bot;
    }();
    return *player;
}

void playFrames(benchmark::State& state, bool draw) {
    AutoPlayer& bot = launchedGame();
    engine::Director* director = engine::Director::getInstance();
    director->setDrawingEnabled(draw);
    // Checked once, before timing; the loop goes on through whatever scenes the bot brings up.
    if (dynamic_cast<GameScene*>(director->getRunningScene()) == nullptr) {
        state.SkipWithError("no game on the screen (are the assets built?)");
        return;
    }
    for (auto _ : state) {
        // The bot's own work is inside the timed region, so it counts in both figures.
        bot.beforeFrame();
        director->stepFrame();
    }
    // The director is shared, so drawing goes back to off, as launchedGame() left it.
    director->setDrawingEnabled(false);
    // A constant of about 16.67 ms, printed beside the result for comparison; nothing is tested
    // against it.
    state.counters["budget_ms"] = 1000.0 / 60.0;
}

void BM_GameFrameUpdate(benchmark::State& state) {
    playFrames(state, false);
}
// At least two seconds, so that rarer events such as game overs are averaged in. At 100
// microseconds a frame that would be about 20,000 frames.
BENCHMARK(BM_GameFrameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GameFrameUpdateAndDraw720x1280(benchmark::State& state) {
    playFrames(state, true);
}
BENCHMARK(BM_GameFrameUpdateAndDraw720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
