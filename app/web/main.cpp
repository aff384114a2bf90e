// The page's host: the program's options from the address, the frame from the viewport,
// the game's pictures fetched for its profile alone, then the game's application stepped by
// the browser's animation frames; the data folder lives in IndexedDB (page.js keeps it).
// The same summary line as the desktop's goes to the console when the run ends and
// whenever the page is hidden.

#include "AddressOptions.h"
#include "HostOptions.h"
#include "HostSummary.h"
#include "PageOptions.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "host/GameHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the page's frames carry: main() returns at once, and the browser calls back.
struct Page {
    HostOptions options;
    std::string dataFolder = "/data/";
    engine::Size frame;
    engine::Application* application = nullptr;
    std::unique_ptr<GameHost> game;
    unsigned int framesRun = 0;
    bool running = false;
};

Page& page() {
    static Page* s_page = new Page();  // lives as long as the page
    return *s_page;
}

// The page shows it over the canvas, and says it in the console.
void showError(const std::string& text) {
    std::fprintf(stderr, "brimble: %s\n", text.c_str());
    EM_ASM({ Module.brimblePage.showError(UTF8ToString($0)); }, text.c_str());
}

// Before the Director ends, while the scene and the view are there to describe.
void printSummary() {
    // A best kept in memory gets its last chance first, so the line says whether it is saved.
    engine::UserDefault::flushInstance();
    std::printf("%s\n", buildHostSummary(page().framesRun).c_str());
    std::fflush(stdout);
}

void beforeFrame(unsigned int frame) {
    Page& p = page();
    p.framesRun = frame + 1;
    p.game->beforeFrame(frame);
}

// The browser closes a page, not the game: the desktop's keys without its quit key, and the
// game's own (the back key pausing a game in play).
std::vector<engine::HostKey> pageKeys() {
    std::vector<engine::HostKey> keys = engine::host_keys::desktop();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [](const engine::HostKey& key) {
                                  return key.action == engine::HostAction::Quit;
                              }),
               keys.end());
    return GameHost::withGameKeys(keys);
}

// The share button's score card: written where IndexedDB does not keep it, then offered to
// the player as a download, which a phone puts with its other downloads.
constexpr const char* kScoreCardFolder = "/tmp";

std::string offerScoreCard(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const int offered = EM_ASM_INT(
        { return Module.brimblePage.offerDownload(UTF8ToString($0)) ? 1 : 0; }, path.c_str());
    return offered != 0 ? "Score card downloaded: " + name
                        : "Could not offer the score card as a download (see the console)";
}

void runFrame() {
    Page& p = page();
    const engine::TickResult result = p.application->tick();
    EM_ASM({ Module.brimblePage.afterFrame($0); }, p.framesRun);
    if (!result.done) {
        return;
    }
    emscripten_cancel_main_loop();
    p.running = false;
    p.application->finish();  // the summary was printed just before (afterLastFrame)
    p.game->stop();
    EM_ASM({ Module.brimblePage.ended(); });
}

}  // namespace

extern "C" {

/// page.js: the page was hidden or shown again (after SDL heard it): the game goes to the
/// background or comes back at once, before the browser stops or restarts its frames; a
/// hidden page's summary goes to the console.
EMSCRIPTEN_KEEPALIVE void brimble_page_visibility(int hidden) {
    Page& p = page();
    if (!p.running) {
        return;
    }
    p.application->followHostNow();
    if (hidden != 0) {
        printSummary();
    }
}

/// page.js, once the pictures of the frame's profile are in the file system: the launch,
/// then the frames.
EMSCRIPTEN_KEEPALIVE void brimble_page_start() {
    Page& p = page();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot("/assets");
    files->setWritablePath(p.dataFolder);
    // IndexedDB keeps the folder file by file: the store stays one file between commits.
    engine::UserDefault::setOneFileAtRest(true);
    GameHost::Settings game;
    game.autoplay = p.options.autoplay;
    game.seed = p.options.seed;
    game.adPlaceholder = p.options.adPlaceholder;
    game.picturesFolder = [] { return std::string(kScoreCardFolder); };
    game.handScoreCardOver = offerScoreCard;
    p.game = std::make_unique<GameHost>(game);
    engine::ViewSettings settings;
    settings.frameSize = p.frame;
    settings.title = "Brimble";
    settings.hostKeys = pageKeys();
    engine::View::setDefaultSettings(settings);
    p.application = p.game->start();
    if (p.application == nullptr) {
        showError("the game made no application");
        return;
    }
    engine::RunSettings run;
    run.maxFrames = p.options.frames;
    run.beforeFrame = beforeFrame;
    run.afterLastFrame = printSummary;
    p.application->setRunSettings(run);
    if (!p.application->start()) {
        showError("the game did not start: WebGL may be missing or turned off (see the console)");
        return;
    }
    p.running = true;
    // The browser's animation frames drive the loop (0: at the display's own rate); main
    // has returned, so nothing waits here.
    emscripten_set_main_loop(runFrame, 0, 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    Page& p = page();
    // page.js hands over the address's query (?autoplay&seed=5 is --autoplay --seed=5) and
    // the data folder it mounted.
    std::vector<std::string> arguments;
    std::string problem;
    if (argc > 2) {
        p.dataFolder = argv[2];
    }
    if (!address_options::toArguments(argc > 1 ? argv[1] : "", arguments, problem)) {
        showError(problem);
        return 2;
    }
    if (!p.options.parse(arguments, command_line::kPage)) {
        showError(p.options.getError());
        return 2;
    }
    if (!p.options.verbose) {
        engine::setTerminalLogLevel(engine::LogLevel::Warning);
    }
    if (p.options.showHelp || p.options.showVersion) {
        std::printf("%s\n", p.options.showHelp ? HostOptions::help().c_str() : "brimble 1.0.0");
    }
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#stage", &cssWidth, &cssHeight);
    const engine::Size given(static_cast<float>(p.options.frameWidth),
                             static_cast<float>(p.options.frameHeight));
    p.frame = page_options::frameFor(
        engine::Size(static_cast<float>(cssWidth), static_cast<float>(cssHeight)),
        static_cast<float>(emscripten_get_device_pixel_ratio()), engine::Size(720.0f, 1280.0f),
        p.options.frameGiven ? &given : nullptr);
    // The pictures of this frame's profile, and the sounds and font: fetched, not preloaded,
    // so a phone loads one profile of eight.
    const std::vector<std::string> folders = GameHost::pictureFoldersFor(p.frame);
    const std::string profile = folders.size() > 1 ? folders[1] : "fallback";
    EM_ASM({ Module.brimblePage.loadPictures(UTF8ToString($0), $1, $2); }, profile.c_str(),
           static_cast<double>(p.frame.width), static_cast<double>(p.frame.height));
    return 0;
}
