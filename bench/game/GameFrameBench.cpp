// One frame of a game in play, headless: the update alone, and the update with drawing at
// the frame this program is built for (BRIMBLE_BENCH_FRAME_WIDTH x _HEIGHT: 720 x 1280, the
// default, and 1600 x 2560, the largest profile's). The bot plays meanwhile, so frames
// include jumps, landings, scrolls, recycled nests, game overs and replays, as a real
// session does.
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "host/AutoPlayer.h"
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
    static AutoPlayer* player = [] {
        const char* build = std::getenv("BRIMBLE_BUILD_DIR");
        const std::string root = build != nullptr ? build : BRIMBLE_DEFAULT_BUILD_DIR;
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/brimble-bench-XXXXXX";
        s_dataDirectory = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        engine::FileUtils::getInstance()->setResourceRoot(root + "/assets");
        engine::FileUtils::getInstance()->setWritablePath(s_dataDirectory + "/data/");
        platform::seedRandom(2024);

        engine::ViewSettings settings;
        settings.frameSize = engine::Size(BRIMBLE_BENCH_FRAME_WIDTH, BRIMBLE_BENCH_FRAME_HEIGHT);
        settings.headless = true;
        engine::View::setDefaultSettings(settings);
        GameApplication* application = brimbleCreateApplication();
        application->initGLContextAttrs();
        application->applicationDidFinishLaunching();

        auto* bot = new AutoPlayer();
        engine::Director* director = engine::Director::getInstance();
        director->setDrawingEnabled(false);
        for (int frame = 0;
             frame < 600 && dynamic_cast<GameScene*>(director->getRunningScene()) == nullptr;
             ++frame) {
            bot->beforeFrame();
            director->stepFrame();
        }
        std::atexit([] {
            engine::Director::destroyInstance();
            std::error_code ignored;
            std::filesystem::remove_all(s_dataDirectory, ignored);
        });
        return bot;
    }();
    return *player;
}

void playFrames(benchmark::State& state, bool draw, double goalMs) {
    AutoPlayer& bot = launchedGame();
    engine::Director* director = engine::Director::getInstance();
    director->setDrawingEnabled(draw);
    if (dynamic_cast<GameScene*>(director->getRunningScene()) == nullptr) {
        state.SkipWithError("no game on the screen (are the assets built?)");
        return;
    }
    for (auto _ : state) {
        bot.beforeFrame();
        director->stepFrame();
    }
    director->setDrawingEnabled(false);
    state.counters["goal_ms"] = goalMs;
}

#define BRIMBLE_STRINGIFY(x) #x
#define BRIMBLE_FRAME_NAME(w, h) BRIMBLE_STRINGIFY(w) "x" BRIMBLE_STRINGIFY(h)

// The update alone is the same at every frame size: measured once, at the default frame.
#if BRIMBLE_BENCH_FRAME_WIDTH == 720
void BM_GameFrameUpdate(benchmark::State& state) {
    playFrames(state, false, 0.05);
}
BENCHMARK(BM_GameFrameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
#endif

void BM_GameFrameUpdateAndDraw(benchmark::State& state) {
    playFrames(state, true, BRIMBLE_BENCH_DRAW_GOAL_MS);
}
BENCHMARK(BM_GameFrameUpdateAndDraw)
    ->Name("BM_GameFrameUpdateAndDraw" BRIMBLE_FRAME_NAME(BRIMBLE_BENCH_FRAME_WIDTH,
                                                          BRIMBLE_BENCH_FRAME_HEIGHT))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
