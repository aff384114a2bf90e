// The desktop host: parses the options, checks the folders, prepares the engine's files
// and view settings, then runs the game through its host interface (GameHost).

#include "AlsaMessages.h"
#include "AssetCheck.h"
#include "DataFolder.h"
#include "HostOptions.h"
#include "HostSummary.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "InstallLayout.h"
#include "PicturesFolder.h"
#include "QuitSignals.h"
#include "RecordTarget.h"
#include "ReplaySession.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/sdl/Platform.h"
#include "host/GameHost.h"

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A usage error: the fault, then the usage line; exit status 2.
int usageError(const std::string& problem) {
    std::fprintf(stderr, "brimble: %s\n%s\n", problem.c_str(), HostOptions::usage().c_str());
    return 2;
}

// A folder or file the run cannot use: one line; exit status 1.
int failure(const std::string& problem) {
    std::fprintf(stderr, "brimble: %s\n", problem.c_str());
    return 1;
}

// A replay plays in a folder of its own, so the player's best score is never touched; it
// goes after the data folder has let it go. So does the bot, unless it was given a folder
// (tests, benchmarks): its scores are not the player's. False, with `problem`, when the
// folder cannot be made.
bool useScratchFolder(HostOptions& options, replay_session::ScratchFolder& scratch,
                      std::string& problem) {
    const bool botOnPlayersData = options.autoplay && options.dataDirectory.empty() &&
                                  !options.showHelp && !options.resetData;
    if (options.replayPath.empty() && !botOnPlayersData) {
        return true;
    }
    if (!scratch.make(botOnPlayersData ? "bot's game" : "replay", problem)) {
        return false;
    }
    options.dataDirectory = scratch.getPath();
    return true;
}

// --script or --replay: the timed input, and for a replay what its recording holds into
// `options`. False, with `problem` naming the option, when the file is refused.
bool loadInput(HostOptions& options, InputScript& script, std::string& problem) {
    const bool replay = !options.replayPath.empty();
    const std::string& path = replay ? options.replayPath : options.scriptPath;
    if (path.empty()) {
        return true;
    }
    std::string why;
    if (!script.load(path, why) ||
        (replay && !replay_session::applyRecording(script, options, why))) {
        problem = std::string(replay ? "--replay " : "--script ") + why;
        return false;
    }
    return true;
}

// The asset folder given, or the one beside the program; false, with `problem`, when there
// is none.
bool findAssets(const HostOptions& options, std::string& assets, std::string& problem) {
    assets = options.assetDirectory;
    if (assets.empty()) {
        const std::string here = InstallLayout::programDirectory();
        assets = InstallLayout::findAssets(here);
        if (assets.empty()) {
            const std::vector<std::string> tried = InstallLayout::assetCandidates(here);
            problem = "asset folder not found: " + tried[0] + " (nor " + tried[1] +
                      "); pass --assets DIR";
            return false;
        }
    }
    std::error_code error;
    if (!fs::is_directory(assets, error)) {
        problem = "asset folder not found: " + assets;
        return false;
    }
    return true;
}

// What the game runs with: the view's settings for the engine, its own for GameHost.
engine::ViewSettings viewSettings(const HostOptions& options, const std::string& data) {
    engine::ViewSettings settings;
    settings.frameSize = engine::Size(static_cast<float>(options.frameWidth),
                                      static_cast<float>(options.frameHeight));
    settings.headless = options.headless;
    settings.title = "Brimble";
    settings.hostKeys = GameHost::withGameKeys(engine::host_keys::desktop());
    // A window draws straight at its own size unless its last frame is to be saved at the
    // frame's size.
    settings.keepFramePixels = !options.headless && !options.screenshotPath.empty();
    if (!options.headless) {
        // Crisp at any size: the frame fullscreen can show, unless the player chose one.
        settings.frameFromDisplay = !options.frameGiven;
        settings.placementFile = data + "/" + DataFolder::kWindowPlacement;
        settings.iconFile = (fs::path(engine::FileUtils::getInstance()->getResourceRoot()) /
                             "icons" / "brimble.png")
                                .string();
    }
    return settings;
}

GameHost::Settings gameSettings(const HostOptions& options, const std::string& data) {
    GameHost::Settings settings;
    settings.headless = options.headless;
    settings.autoplay = options.autoplay;
    settings.seed = options.seed;
    settings.adPlaceholder = options.adPlaceholder;
    // A shared score card goes where the player keeps pictures, looked for when one is saved.
    settings.picturesFolder = [data] { return pictures_folder::find(data); };
    return settings;
}

// --replay puts the recorded start back; --record captures it (with a seed, picked when none
// was given) and opens the recording. False, with `problem`, when it cannot be written.
bool prepareRecording(HostOptions& options, const InputScript& script, InputRecorder& recorder,
                      std::string& problem) {
    if (!options.replayPath.empty()) {
        replay_session::restoreStart(script.getHeader());
        return true;
    }
    if (options.recordPath.empty()) {
        return true;
    }
    if (!options.seed) {
        options.seed = replay_session::freshSeed();  // a recorded game needs its seed
    }
    std::string why;
    if (!recorder.open(options.recordPath, replay_session::captureStart(*options.seed), why)) {
        problem = "--record " + why;
        return false;
    }
    return true;
}

// What the frames of one run leave for the end.
struct RunOutcome {
    unsigned int framesRun = 0;
    bool screenshotFailed = false;
    std::string summary;
};

// The frame loop's settings: before each frame the quit signals, the game's host work,
// the script and the recording (last: everything before may queue input); after the last,
// the screenshot and the summary.
engine::RunSettings runSettings(const HostOptions& options, engine::Application& application,
                                GameHost& game, InputScript& script, InputRecorder& recorder,
                                RunOutcome& outcome) {
    engine::RunSettings run;
    run.maxFrames = options.frames;
    // No audio device headless, unless the caller chose a driver (SDL's disk driver lets a
    // test hear the music).
    run.silentAudio = options.headless;
    const bool drawEveryFrame = !options.headless || options.drawEveryFrame;
    run.beforeFrame = [&, drawEveryFrame](unsigned int frame) {
        if (quit_signals::wasReceived()) {
            application.quit();  // after this frame, through the usual exit
        }
        outcome.framesRun = frame + 1;
        game.beforeFrame(frame);
        script.beforeFrame(frame);
        recorder.beforeFrame(frame);
        // Headless, only the frame a screenshot keeps is worth drawing.
        if (!drawEveryFrame) {
            const bool last = options.frames != 0 && frame + 1 == options.frames;
            engine::Director::getInstance()->setDrawingEnabled(last &&
                                                               !options.screenshotPath.empty());
        }
    };
    run.afterLastFrame = [&]() {
        engine::Director* director = engine::Director::getInstance();
        if (!options.screenshotPath.empty()) {
            if (!director->isAnimating()) {
                director->drawStill();  // a stopped game's last frame was never drawn
            }
            engine::View* view = director->getView();
            outcome.screenshotFailed =
                view == nullptr || !view->saveFrameToPng(options.screenshotPath);
        }
        if (options.summary) {
            // A best kept in memory (a full disk, another game holding the store) gets its
            // last chance first, so that the summary says truly whether it is saved.
            engine::UserDefault::flushInstance();
            outcome.summary = buildHostSummary(outcome.framesRun);
        }
    };
    return run;
}

// After the run: the recording kept (or dropped when nothing was played), the summary
// printed, and the first thing that failed said; the exit status.
int reportEnd(int status, const HostOptions& options, InputRecorder& recorder,
              const RunOutcome& outcome) {
    if (status != 0) {
        recorder.discard();  // nothing was played
    }
    std::string recordProblem;
    const bool recordFailed =
        recorder.isOpen() && !recorder.finish(outcome.framesRun, recordProblem);
    if (!outcome.summary.empty()) {
        std::printf("%s\n", outcome.summary.c_str());
        std::fflush(stdout);
    }
    if (status != 0) {
        return failure(std::string("the application did not start (see the log above") +
                       (options.verbose ? "" : "; --verbose shows all of it") + ")");
    }
    if (recordFailed) {
        return failure("--record " + recordProblem);
    }
    if (outcome.screenshotFailed) {
        return failure("cannot write the screenshot: " + options.screenshotPath);
    }
    return 0;
}

// The game itself, the engine's files set: recording or replay, then the frame loop.
int play(HostOptions& options, InputScript& script, const std::string& data) {
    InputRecorder recorder;
    std::string problem;
    if (!prepareRecording(options, script, recorder, problem)) {
        // Its start was read from the store, which closes as after a game: without journals.
        engine::UserDefault::destroyInstance();
        return failure(problem);
    }
    GameHost game(gameSettings(options, data));
    if (!options.headless) {
        alsa_messages::routeToLog();  // before the audio device is looked for
    }
    engine::View::setDefaultSettings(viewSettings(options, data));
    engine::Application* application = game.start();
    RunOutcome outcome;
    application->setRunSettings(
        runSettings(options, *application, game, script, recorder, outcome));
    if (options.headless && !options.drawEveryFrame) {
        // From the launch on, so that the first screen's pictures wait for a frame drawn.
        engine::Director::getInstance()->setDrawingEnabled(false);
    }
    const int status = application->run();
    game.stop();
    // Closing the last connection checkpoints the store: only UserDefault.sqlite is left,
    // without its -wal and -shm files.
    engine::UserDefault::destroyInstance();
    return reportEnd(status, options, recorder, outcome);
}

// The folders the game runs in: the assets found and whole, the data folder open; the
// engine's files set to them. False, with `problem`, when one cannot be used.
bool openFolders(const HostOptions& options, DataFolder& dataFolder, std::string& problem) {
    std::string assets;
    if (!findAssets(options, assets, problem)) {
        return false;
    }
    if (!dataFolder.open()) {
        problem = dataFolder.getError();
        return false;
    }
    const std::vector<std::string> missingAssets = AssetCheck::findMissing(assets);
    if (!missingAssets.empty()) {
        problem = AssetCheck::describe(assets, missingAssets);
        return false;
    }
    std::error_code error;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(assets, error).lexically_normal().string());
    files->setWritablePath(dataFolder.getPath() + "/");
    return true;
}

// What the options ask besides a game: the help, the version, a reset; the exit status, or
// empty for a game.
std::optional<int> answerWithoutAGame(const HostOptions& options, DataFolder& dataFolder) {
    if (options.showHelp) {
        std::printf("%s%s", HostOptions::help().c_str(), dataFolder.describe().c_str());
        return 0;
    }
    if (options.showVersion) {
        std::printf("brimble %s\n", BRIMBLE_VERSION);
        return 0;
    }
    if (options.resetData) {
        return dataFolder.reset(options.assumeYes, stdin, stdout, stderr);
    }
    return std::nullopt;
}

// Everything between the command line and the exit status.
int run(const std::vector<std::string>& arguments) {
    HostOptions options;
    if (!options.parse(arguments)) {
        return usageError(options.getError());
    }
    // A player's terminal shows what they should know; the services' and the engine's
    // account of what they did is there for --verbose.
    if (!options.verbose) {
        engine::setTerminalLogLevel(engine::LogLevel::Warning);
    }
    replay_session::ScratchFolder scratch;
    std::string problem;
    if (!useScratchFolder(options, scratch, problem)) {
        return failure(problem);
    }
    DataFolder dataFolder(options.dataDirectory);
    if (const std::optional<int> answered = answerWithoutAGame(options, dataFolder)) {
        return *answered;
    }
    InputScript script;
    if (!loadInput(options, script, problem)) {
        return usageError(problem);
    }
    // Before anything is written: a recording over the script, or over the store, would
    // lose it.
    if (!options.recordPath.empty()) {
        const std::string refused = record_target::whyRefused(options, dataFolder.getPath());
        if (!refused.empty()) {
            return usageError(refused);
        }
    }
    if (!openFolders(options, dataFolder, problem)) {
        return failure(problem);
    }
    return play(options, script, dataFolder.getPath());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large blocks that come and go (a decoded file, then its upload): a fixed
    // threshold keeps them out of the heap, so the memory of each goes back to the system
    // when it is freed instead of staying in the process as a hole the heap cannot return.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    quit_signals::install();
    const int status = run(std::vector<std::string>(argv + 1, argv + argc));
    // On every way out, the refusals too: whatever of the backend started goes down.
    engine::Platform::shutDown();
    return status;
}
