// The window's remembered place: the file's format, what fits a display, and a real window
// on SDL's dummy video driver (one 1024 x 768 display) restoring and keeping it.

#include "engine/base/WindowPlacement.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace engine;

namespace {

// A negative position must survive the round trip, since a window may start left of the main
// display or above it.
TEST(WindowPlacement, ReadsWhatItWritesAndRefusesAnythingElse) {
    WindowPlacement placement;
    placement.x = -20;
    placement.y = 40;
    placement.width = 405;
    placement.height = 720;
    placement.fullscreen = true;
    std::string problem;
    const std::optional<WindowPlacement> back = WindowPlacement::parse(placement.format(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 40);
    EXPECT_EQ(back->width, 405);
    EXPECT_EQ(back->height, 720);
    EXPECT_TRUE(back->fullscreen);

    // Apart from the empty text and the foreign file, each entry is a good file with one flaw, so
    // the refusal can be laid to that flaw. The small sizes 3 and 4 are not flaws: a size of at
    // least 1 is raised, not refused, as the next test shows.
    const char* const bad[] = {
        "",                                                       // nothing
        "x 1\ny 2\nwidth 3\nheight 4\n",                          // no fullscreen
        "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 2\n",            // not 0 or 1
        "x 1\ny 2\nwidth 0\nheight 4\nfullscreen 0\n",            // no size
        "x 1\ny 2\nwidth 99999\nheight 4\nfullscreen 0\n",        // too large
        "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 0\nx 5\n",       // twice
        "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 0\ncolour 5\n",  // not ours
        "x one\ny 2\nwidth 3\nheight 4\nfullscreen 0\n",          // not a number
        "x 1 2\ny 2\nwidth 3\nheight 4\nfullscreen 0\n",          // more than a value
        "\x89PNG\r\n\x1a\n",                                      // another file altogether
    };
    for (const char* text : bad) {
        EXPECT_FALSE(WindowPlacement::parse(text, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(WindowPlacement, ASliverOfAWindowIsReadAsTheLeastSizeToPlayIn) {
    std::string problem;
    const std::optional<WindowPlacement> tiny =
        WindowPlacement::parse("x 5\ny 6\nwidth 1\nheight 1\nfullscreen 0\n", problem);
    ASSERT_TRUE(tiny) << problem;
    EXPECT_EQ(tiny->x, 5);
    EXPECT_EQ(tiny->width, WindowPlacement::kMinSide);
    EXPECT_EQ(tiny->height, WindowPlacement::kMinSide);
    // Each side is raised on its own: 20 becomes kMinSide while 700 stays as it was.
    const std::optional<WindowPlacement> narrow =
        WindowPlacement::parse("x 5\ny 6\nwidth 20\nheight 700\nfullscreen 0\n", problem);
    ASSERT_TRUE(narrow) << problem;
    EXPECT_EQ(narrow->width, WindowPlacement::kMinSide);
    EXPECT_EQ(narrow->height, 700);
}

// What the file holds goes to a terminal: a control byte or a byte that is not text comes
// out escaped, never as itself.
TEST(WindowPlacement, ABadLineIsShownEscaped) {
    std::string problem;
    EXPECT_FALSE(WindowPlacement::parse("\x1b[2J\x1b]0;owned\x07 \xff\xfe 5\n", problem));
    EXPECT_NE(problem.find("\\x1b[2J\\x1b]0;owned\\x07"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\\xff\\xfe"), std::string::npos) << problem;
    // Only printable ASCII may appear, 0x20 to 0x7e, which also rules out a line break inside the
    // message.
    for (const char c : problem) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << problem;
    }
}

TEST(WindowPlacement, FitsOnlyWhollyInsideADisplay) {
    // The second display begins at x 1920, where the first one ends, and is 16 pixels less tall.
    const std::vector<Rect> displays{Rect(0, 0, 1920, 1040), Rect(1920, 0, 1280, 1024)};
    struct Case {
        int x, y, width, height;
        bool fits;
    };
    // The far edges decide as well as the corner: 1800 + 540 is 2340, past the first display's
    // right edge at 1920, and 500 + 960 is 1460, past its bottom at 1040. On the second, 2000 +
    // 540 is 2540 and 10 + 960 is 970, within 3200 and 1024.
    const Case cases[] = {
        {100, 50, 540, 960, true},    // on the first
        {2000, 10, 540, 960, true},   // on the second
        {1800, 10, 540, 960, false},  // across both
        {100, 500, 540, 960, false},  // below the first's bottom
        {-10, 0, 540, 960, false},    // left of everything
        {4000, 0, 540, 960, false},   // where a display used to be
    };
    for (const Case& c : cases) {
        WindowPlacement placement;
        placement.x = c.x;
        placement.y = c.y;
        placement.width = c.width;
        placement.height = c.height;
        EXPECT_EQ(placement.fitsOneOf(displays), c.fits) << c.x << "," << c.y;
    }
}

// Runs the engine's window through whole lives: a test may write the placement file, opens a view
// that reads it, and destroys the Director to end the run, at which point the file is written
// again. The Director is a single shared instance, so it is destroyed both before and after each
// test.
class RememberedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver must be chosen before SDL starts its video, so this comes ahead of any
        // open().
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Director::destroyInstance();
    }
    void TearDown() override { Director::destroyInstance(); }

    // Returns null when no view could be made. Otherwise the Director is given the view, so that
    // destroying the Director closes the window as the end of a run would.
    View* open(bool frameFromDisplay = false) {
        ViewSettings settings;
        settings.frameSize = Size(720.0f, 1280.0f);
        settings.headless = false;
        settings.frameFromDisplay = frameFromDisplay;
        settings.placementFile = file;
        View* view = View::createWithSettings("window", settings);
        if (view != nullptr) {
            Director::getInstance()->setView(view);
        }
        return view;
    }

    // The id of the present window depends on how many were opened before it, so the ids from 1 to
    // 63 are tried in turn. Taking the first one found is right only while a single window is
    // open.
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) {
                return found;
            }
        }
        return nullptr;
    }

    // Must be declared before the path below, whose initializer uses it. The folder goes only with
    // the fixture, after TearDown, so it still exists when the Director's end writes the
    // placement.
    testsupport::TempDir dir;
    std::string file = dir.file("window.txt");
};

TEST_F(RememberedWindow, ThePlaceSizeAndFullscreenOfOneRunAreThoseOfTheNext) {
    // The window ends at 330 across and 540 down, inside the 1024 x 768 display, so its place can
    // be taken over unchanged.
    dir.write("window.txt", "x 30\ny 40\nwidth 300\nheight 500\nfullscreen 0\n");
    ASSERT_NE(open(), nullptr);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window(), &x, &y);
    SDL_GetWindowSize(window(), &width, &height);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 500);

    // Fullscreen at the close: the file keeps the window it came from, and fullscreen.
    Director::getInstance()->getView()->setFullscreen(true);
    // Ends the first run, which must come before the file is read: until then it holds what the
    // test wrote, with fullscreen 0.
    Director::destroyInstance();
    std::string problem;
    const std::optional<WindowPlacement> kept =
        WindowPlacement::parse(testsupport::readFile(file), problem);
    ASSERT_TRUE(kept) << problem;
    EXPECT_EQ(kept->width, 300);
    EXPECT_EQ(kept->height, 500);
    EXPECT_TRUE(kept->fullscreen);

    // The second run starts from the file the first one left.
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(Director::getInstance()->getView()->isFullscreen());
}

TEST_F(RememberedWindow, BadContentsOrAPlaceOffEveryDisplayAreIgnoredWithALogLine) {
    struct Case {
        const char* contents;
        const char* logged;
    };
    // The first text cannot be parsed. The second is well formed, but its x of 2000 lies beyond
    // the display's 1024 pixels, so it passes the parser and is turned down only when compared
    // with the displays.
    const Case cases[] = {
        {"width lots\n", "ignoring the remembered placement"},
        {"x 2000\ny 10\nwidth 300\nheight 500\nfullscreen 0\n", "fits no display now"},
    };
    for (const Case& c : cases) {
        dir.write("window.txt", c.contents);
        // Listening starts before the window opens, as the line is logged during that call.
        testsupport::LogCapture log;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(log.countContaining({"Window:", c.logged}), 1u) << c.contents;
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window(), &x, &y);
        EXPECT_LT(x, 1024) << "the window is on the display";
        // Closing inside the loop makes this run write its file before it is read below, and lets
        // the next case open a window of its own.
        Director::destroyInstance();
        // The run wrote a good placement over the bad one.
        std::string problem;
        EXPECT_TRUE(WindowPlacement::parse(testsupport::readFile(file), problem)) << problem;
    }
}

TEST_F(RememberedWindow, ARememberedSliverComesBackLargeEnoughToPlayIn) {
    dir.write("window.txt", "x 30\ny 40\nwidth 1\nheight 1\nfullscreen 0\n");
    ASSERT_NE(open(), nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window(), &width, &height);
    EXPECT_EQ(width, WindowPlacement::kMinSide);
    EXPECT_EQ(height, WindowPlacement::kMinSide);
    // Nor can the player shrink it below that.
    SDL_SetWindowSize(window(), 2, 2);
    // Since 2 x 2 was asked for, reading back at least kMinSide shows that the window itself keeps
    // the limit, not just the parser.
    SDL_GetWindowSize(window(), &width, &height);
    EXPECT_GE(width, WindowPlacement::kMinSide);
    EXPECT_GE(height, WindowPlacement::kMinSide);
}

TEST_F(RememberedWindow, WithoutAFrameGivenTheFrameComesFromTheDisplay) {
    // No placement file exists here, and the settings still carry a frame of 720 x 1280, so the
    // size below can only come from the display. Its height decides: 768 / 16 is 48, and 48 x 9 is
    // 432, well within the width of 1024.
    View* view = open(true);
    ASSERT_NE(view, nullptr);
    // The dummy display is 1024 x 768: 48 times 9 x 16.
    EXPECT_EQ(view->getFrameSize(), Size(432.0f, 768.0f));
}

}  // namespace
