// brimble-kit-demo: the interface kit's demo screen, in a window or headless, apart from
// the game. It writes nothing but the pictures it draws, into --work DIR or into a
// temporary folder that it removes at exit, and never touches the player's data folder.

#include "KitDemoApplication.h"
#include "KitDemoOptions.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/sdl/Platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder the demo draws into: the one given (made if missing, kept), or a fresh
// temporary one, removed with its pictures when the program ends.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& given) {
        std::error_code error;
        if (given.empty()) {
            std::string pattern =
                (fs::temp_directory_path(error) / "brimble-kit-demo-XXXXXX").string();
            m_temporary = mkdtemp(pattern.data()) != nullptr;
            m_path = m_temporary ? pattern : std::string();
        } else {
            m_path = fs::absolute(given, error).lexically_normal().string();
            fs::create_directories(m_path, error);
        }
        m_ready =
            !m_path.empty() && fs::is_directory(m_path, error) && access(m_path.c_str(), W_OK) == 0;
    }
    ~WorkFolder() {
        std::error_code error;
        if (m_temporary) {
            fs::remove_all(m_path, error);
        }
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isReady() const { return m_ready; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_temporary = false;
    bool m_ready = false;
};

// "assets" beside the program, as the build tree lays it out.
std::string assetsBesideTheProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path directory = error ? fs::path(".") : self.parent_path();
    return (directory / "assets").lexically_normal().string();
}

// The demo's frames: headless, only the frame a screenshot keeps is drawn; after the last,
// the screenshot, whose failure `screenshotFailed` tells.
engine::RunSettings runSettings(const KitDemoOptions& options, bool& screenshotFailed) {
    engine::RunSettings run;
    run.maxFrames = options.frames;
    run.silentAudio = options.headless;
    run.beforeFrame = [&options](unsigned int frame) {
        if (options.headless) {
            const bool last = frame + 1 == options.frames;
            engine::Director::getInstance()->setDrawingEnabled(last &&
                                                               !options.screenshotPath.empty());
        }
    };
    run.afterLastFrame = [&options, &screenshotFailed]() {
        if (!options.screenshotPath.empty()) {
            engine::View* view = engine::Director::getInstance()->getView();
            screenshotFailed = view == nullptr || !view->saveFrameToPng(options.screenshotPath);
        }
    };
    return run;
}

// The demo in the folders given: its screen, in a window or headless; the exit status.
int runDemo(const KitDemoOptions& options, const std::string& assets, const WorkFolder& work) {
    std::error_code error;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(assets, error).lexically_normal().string());
    files->setSearchPaths({"common"});
    files->setWritablePath(work.path() + "/");
    engine::ViewSettings settings;
    settings.frameSize = engine::Size(720.0f, 1280.0f);
    settings.headless = options.headless;
    settings.title = "Brimble kit demo";
    engine::View::setDefaultSettings(settings);

    KitDemoApplication application;
    bool screenshotFailed = false;
    application.setRunSettings(runSettings(options, screenshotFailed));
    if (application.run() != 0) {
        std::fprintf(stderr, "brimble-kit-demo: the demo did not start (see the log above)\n");
        return 1;
    }
    if (screenshotFailed) {
        std::fprintf(stderr, "brimble-kit-demo: cannot write the screenshot: %s\n",
                     options.screenshotPath.c_str());
        return 1;
    }
    return 0;
}

// Everything between the command line and the exit status.
int run(const std::vector<std::string>& arguments) {
    KitDemoOptions options;
    if (!options.parse(arguments)) {
        std::fprintf(stderr, "brimble-kit-demo: %s\n%s\n", options.getError().c_str(),
                     KitDemoOptions::usage().c_str());
        return 2;
    }
    if (options.showHelp) {
        std::printf("%s", KitDemoOptions::help().c_str());
        return 0;
    }
    std::error_code error;
    const std::string assets =
        options.assetDirectory.empty() ? assetsBesideTheProgram() : options.assetDirectory;
    if (!fs::is_directory(assets, error)) {
        std::fprintf(stderr, "brimble-kit-demo: asset folder not found: %s; pass --assets DIR\n",
                     assets.c_str());
        return 1;
    }
    const WorkFolder work(options.workDirectory);
    if (!work.isReady()) {
        std::fprintf(
            stderr, "brimble-kit-demo: cannot write the pictures into %s\n",
            options.workDirectory.empty() ? "a temporary folder" : options.workDirectory.c_str());
        return 1;
    }
    return runDemo(options, assets, work);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(std::vector<std::string>(argv + 1, argv + argc));
    // On every way out, the refusals too, as after a demo that ran.
    engine::Platform::shutDown();
    return status;
}
