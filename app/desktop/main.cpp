// The desktop host: parses the options, checks the folders, prepares the engine's files
// and view settings, then runs the library's application (or an empty scene).

#include "AlsaMessages.h"
#include "AssetCheck.h"
#include "AutoPlayer.h"
#include "DataFolder.h"
#include "EmptyApplication.h"
#include "HostOptions.h"
#include "HostSummary.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "InstallLayout.h"
#include "KeyTaps.h"
#include "PauseOverlay.h"
#include "PicturesFolder.h"
#include "QuitSignals.h"
#include "RecordTarget.h"
#include "ReplaySession.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/HostHooks.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/plugin/AdsAdmob.h"
#include "engine/sdl/Platform.h"
#include "platform/Random.h"
#include "screens/ScoreCard.h"
#include "sdk/gpg/StandInScript.h"
#include "services/AndroidMain.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large blocks that come and go (a decoded file, then its upload): a fixed
    // threshold keeps them out of the heap, so the memory of each goes back to the system
    // when it is freed instead of staying in the process as a hole the heap cannot return.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    quit_signals::install();
    HostOptions options;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!options.parse(arguments)) {
        std::fprintf(stderr, "brimble: %s\n%s\n", options.getError().c_str(),
                     HostOptions::usage().c_str());
        return 2;
    }
    // A player's terminal shows what they should know; the services' and the engine's
    // account of what they did is there for --verbose.
    if (!options.verbose) {
        engine::setTerminalLogLevel(engine::LogLevel::Warning);
    }
    // A replay plays in a folder of its own, so the player's best score is never touched;
    // it goes after the data folder has let it go. So does the bot, unless it was given a
    // folder (tests, benchmarks): its scores are not the player's.
    replay_session::ScratchFolder replayFolder;
    const bool botOnPlayersData = options.autoplay && options.dataDirectory.empty() &&
                                  !options.showHelp && !options.resetData;
    if (!options.replayPath.empty() || botOnPlayersData) {
        std::string problem;
        if (!replayFolder.make(botOnPlayersData ? "bot's game" : "replay", problem)) {
            std::fprintf(stderr, "brimble: %s\n", problem.c_str());
            return 1;
        }
        options.dataDirectory = replayFolder.getPath();
    }
    DataFolder dataFolder(options.dataDirectory);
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

    InputScript script;
    const bool replay = !options.replayPath.empty();
    const std::string& scriptPath = replay ? options.replayPath : options.scriptPath;
    if (!scriptPath.empty()) {
        std::string problem;
        if (!script.load(scriptPath, problem) ||
            (replay && !replay_session::applyRecording(script, options, problem))) {
            std::fprintf(stderr, "brimble: %s %s\n%s\n", replay ? "--replay" : "--script",
                         problem.c_str(), HostOptions::usage().c_str());
            return 2;
        }
    }

    if (!options.recordPath.empty()) {
        // Before anything is written: a recording over the script, or over the store, would
        // lose it.
        const std::string refused = record_target::whyRefused(options, dataFolder.getPath());
        if (!refused.empty()) {
            std::fprintf(stderr, "brimble: %s\n%s\n", refused.c_str(),
                         HostOptions::usage().c_str());
            return 2;
        }
    }

    std::error_code error;
    std::string assets = options.assetDirectory;
    if (assets.empty()) {
        const std::string here = InstallLayout::programDirectory();
        assets = InstallLayout::findAssets(here);
        if (assets.empty()) {
            const std::vector<std::string> tried = InstallLayout::assetCandidates(here);
            std::fprintf(stderr,
                         "brimble: asset folder not found: %s (nor %s); pass --assets DIR\n",
                         tried[0].c_str(), tried[1].c_str());
            return 1;
        }
    }
    if (!fs::is_directory(assets, error)) {
        std::fprintf(stderr, "brimble: asset folder not found: %s\n", assets.c_str());
        return 1;
    }
    if (!dataFolder.open()) {
        std::fprintf(stderr, "brimble: %s\n", dataFolder.getError().c_str());
        return 1;
    }
    const std::string data = dataFolder.getPath();
    const std::vector<std::string> missingAssets = AssetCheck::findMissing(assets);
    if (!missingAssets.empty()) {
        std::fprintf(stderr, "brimble: %s\n", AssetCheck::describe(assets, missingAssets).c_str());
        return 1;
    }

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(assets, error).lexically_normal().string());
    files->setWritablePath(data + "/");
    // A shared score card goes where the player keeps pictures, looked for when one is saved.
    ScoreCard::setFolderFinder([data] { return pictures_folder::find(data); });

    InputRecorder recorder;
    if (replay) {
        replay_session::restoreStart(script.getHeader());
    } else if (!options.recordPath.empty()) {
        if (!options.seed) {
            options.seed = replay_session::freshSeed();  // a recorded game needs its seed
        }
        std::string problem;
        if (!recorder.open(options.recordPath, replay_session::captureStart(*options.seed),
                           problem)) {
            std::fprintf(stderr, "brimble: --record %s\n", problem.c_str());
            return 1;
        }
    }
    if (options.seed) {
        platform::seedRandom(*options.seed);
    }
    if (!options.headless) {
        alsa_messages::routeToLog();  // before the audio device is looked for
    }
    engine::ViewSettings settings;
    settings.frameSize = engine::Size(static_cast<float>(options.frameWidth),
                                      static_cast<float>(options.frameHeight));
    settings.headless = options.headless;
    settings.title = "Brimble";
    // A window draws straight at its own size unless its last frame is to be saved at the
    // frame's size.
    settings.keepFramePixels = !options.headless && !options.screenshotPath.empty();
    if (!options.headless) {
        // Crisp at any size: the frame fullscreen can show, unless the player chose one.
        settings.frameFromDisplay = !options.frameGiven;
        settings.placementFile = data + "/" + DataFolder::kWindowPlacement;
        settings.iconFile = (fs::path(files->getResourceRoot()) / "icons" / "brimble.png").string();
    }
    engine::View::setDefaultSettings(settings);
    engine::plugin::AdsAdmob::setPlaceholderBanner(options.adPlaceholder);

    std::unique_ptr<engine::Application> ownApplication;
    engine::Application* application = engine::Application::getInstance();
    if (application == nullptr && &engine::createHostApplication != nullptr) {
        application = engine::createHostApplication();
    }
    if (application == nullptr) {
        ownApplication = std::make_unique<EmptyApplication>();
        application = ownApplication.get();
    } else {
        // What the Android activity's creation does before the launch: the Play Games
        // services, so the home screen's sign-in and the scores have somewhere to go.
        if (options.headless) {
            // Fixed steps outrun any real delay; the sign-in answers at once instead, and
            // the first frame waits for it, so a headless run repeats exactly.
            gpg::StandInScript::setSignInDelay(std::chrono::milliseconds(0));
        }
        AndroidMain::onStartWithoutActivity();
    }

    engine::RunSettings run;
    run.maxFrames = options.frames;
    // No audio device headless, unless the caller chose a driver (SDL's disk driver lets a
    // test hear the music).
    run.silentAudio = options.headless;
    unsigned int framesRun = 0;
    const bool drawEveryFrame = !options.headless || options.drawEveryFrame;
    AutoPlayer bot;
    KeyTaps keyTaps;
    run.beforeFrame = [&](unsigned int frame) {
        if (quit_signals::wasReceived()) {
            application->quit();  // after this frame, through the usual exit
        }
        framesRun = frame + 1;
        if (frame == 1) {
            // Made once the first frame is up: its letters would hold that frame back by
            // several milliseconds. A game already stopped shows its still again, with it.
            engine::Director* director = engine::Director::getInstance();
            director->setStoppedOverlay(pause_overlay::create());
            if (!options.headless && !director->isAnimating()) {
                director->drawStill();
            }
        }
        keyTaps.beforeFrame();
        if (options.autoplay) {
            bot.beforeFrame();
        }
        if (frame == 1 && options.headless) {
            AndroidMain::waitForServices();  // the home screen asked for the sign-in in frame 0
        }
        script.beforeFrame(frame);
        recorder.beforeFrame(frame);  // last: everything above may queue input
        // Headless, only the frame a screenshot keeps is worth drawing.
        if (!drawEveryFrame) {
            const bool last = options.frames != 0 && frame + 1 == options.frames;
            engine::Director::getInstance()->setDrawingEnabled(last &&
                                                               !options.screenshotPath.empty());
        }
    };
    bool screenshotFailed = false;
    std::string summary;
    run.afterLastFrame = [&]() {
        if (!options.screenshotPath.empty()) {
            engine::Director* director = engine::Director::getInstance();
            if (!director->isAnimating()) {
                director->drawStill();  // a stopped game's last frame was never drawn
            }
            engine::View* view = director->getView();
            screenshotFailed = view == nullptr || !view->saveFrameToPng(options.screenshotPath);
        }
        if (options.summary) {
            // A best kept in memory (a full disk, another game holding the store) gets its
            // last chance first, so that the summary says truly whether it is saved.
            engine::UserDefault::flushInstance();
            summary = buildHostSummary(framesRun);
        }
    };
    application->setRunSettings(run);
    if (!drawEveryFrame) {
        // From the launch on, so that the first screen's pictures wait for a frame drawn.
        engine::Director::getInstance()->setDrawingEnabled(false);
    }
    const int status = application->run();
    AndroidMain::onStopWithoutActivity();
    // Closing the last connection checkpoints the store: only UserDefault.sqlite is left,
    // without its -wal and -shm files.
    engine::UserDefault::destroyInstance();
    std::string recordProblem;
    if (status != 0) {
        recorder.discard();  // nothing was played
    }
    const bool recordFailed = recorder.isOpen() && !recorder.finish(framesRun, recordProblem);
    if (!summary.empty()) {
        std::printf("%s\n", summary.c_str());
        std::fflush(stdout);
    }
    if (status != 0) {
        std::fprintf(stderr, "brimble: the application did not start (see the log above%s)\n",
                     options.verbose ? "" : "; --verbose shows all of it");
        return 1;
    }
    if (recordFailed) {
        std::fprintf(stderr, "brimble: --record %s\n", recordProblem.c_str());
        return 1;
    }
    if (screenshotFailed) {
        std::fprintf(stderr, "brimble: cannot write the screenshot: %s\n",
                     options.screenshotPath.c_str());
        return 1;
    }
    engine::Platform::shutDown();
    return 0;
}
