// The page's address read as the program's options, the options a page refuses, and the
// frame it picks for a viewport: a tall phone gets the 9:16 frame of its width, as a window
// gets the largest frame of the game's shape on its display.
#include "PageOptions.h"

#include "HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PageOptions, TheQueryBecomesTheProgramsOwnOptions) {
    const struct {
        const char* query;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"autoplay", {"--autoplay"}},
        {"autoplay&seed=5&frames=1200&frame=1080x1920",
         {"--autoplay", "--seed=5", "--frames=1200", "--frame=1080x1920"}},
        {"&&verbose&", {"--verbose"}},
        {"frame=1080%78720&seed=1+2", {"--frame=1080x720", "--seed=1 2"}},
        {"seed=%zz5%4", {"--seed=%zz5%4"}},  // a stray percent stays as it is
        {"a=b=c", {"--a=b=c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page_options::argumentsOf(c.query), c.arguments) << c.query;
    }
}

TEST(PageOptions, WhatTheOptionTableRefusesAndWhatAPageRefusesIsSaid) {
    const struct {
        const char* query;
        bool parses;
        const char* refusal;  // part of the page's reason, or null when it runs
    } cases[] = {
        {"autoplay&seed=5&frames=1200&frame=1080x1920", true, nullptr},
        {"verbose&ad-placeholder", true, nullptr},
        {"seed=five", false, nullptr},
        {"frames=0", false, nullptr},
        {"fly", false, nullptr},
        {"headless", true, "\"headless\" is not for a page"},
        {"data=/tmp", true, "\"data\" is not for a page"},
        {"screenshot=shot.png", true, "\"screenshot\""},
        {"reset-data&yes", true, "\"reset-data\""},
    };
    for (const auto& c : cases) {
        HostOptions options;
        const bool parsed = options.parse(page_options::argumentsOf(c.query));
        EXPECT_EQ(parsed, c.parses) << c.query << ": " << options.getError();
        if (!parsed) {
            EXPECT_FALSE(options.getError().empty()) << c.query;
            continue;
        }
        const std::string refused = page_options::whyRefused(options);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refused, "") << c.query;
        } else {
            EXPECT_NE(refused.find(c.refusal), std::string::npos) << c.query << ": " << refused;
        }
    }
}

TEST(PageOptions, TheFrameIsTheLargestOfTheGamesShapeInTheViewportUnlessGiven) {
    const engine::Size shape(720.0f, 1280.0f);
    const struct {
        engine::Size viewport;
        float ratio;
        engine::Size frame;
    } cases[] = {
        {{393.0f, 727.0f}, 2.75f, {1080.0f, 1920.0f}},  // a Pixel 5, the browser's bars shown
        {{393.0f, 851.0f}, 2.75f, {1080.0f, 1920.0f}},  // 1080 x 2340: the same look
        {{480.0f, 1067.0f}, 3.0f, {1440.0f, 2560.0f}},  // 1440 x 3200
        {{1280.0f, 800.0f}, 2.0f, {900.0f, 1600.0f}},   // a tablet held landscape
        {{360.0f, 640.0f}, 2.0f, {720.0f, 1280.0f}},    // 16:9 at its own size
        {{10.0f, 10.0f}, 1.0f, {9.0f, 16.0f}},          // never nothing
    };
    for (const auto& c : cases) {
        const engine::Size frame = page_options::frameFor(c.viewport, c.ratio, shape, nullptr);
        EXPECT_EQ(frame.width, c.frame.width) << c.viewport.width << "x" << c.viewport.height;
        EXPECT_EQ(frame.height, c.frame.height) << c.viewport.width << "x" << c.viewport.height;
    }
    const engine::Size given(1080.0f, 2340.0f);
    const engine::Size frame = page_options::frameFor({393.0f, 727.0f}, 2.75f, shape, &given);
    EXPECT_EQ(frame.height, 2340.0f) << "a frame the address gives is kept as it is";
}

}  // namespace
