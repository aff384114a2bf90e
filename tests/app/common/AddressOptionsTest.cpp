// The page's address as options: index.html?autoplay&seed=5 reads as --autoplay --seed=5,
// then the one option table checks them.

#include "AddressOptions.h"

#include "HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AddressOptions, EachPartIsAnOptionAFlagAloneAValueAfterItsEqualsSign) {
    const struct {
        const char* query;
        std::vector<std::string> arguments;
    } cases[] = {
        {"?autoplay&seed=5&frames=1200&frame=1080x1920",
         {"--autoplay", "--seed=5", "--frames=1200", "--frame=1080x1920"}},
        {"autoplay", {"--autoplay"}},
        {"", {}},
        {"?", {}},
        {"&&autoplay&", {"--autoplay"}},
        {"seed=", {"--seed="}},
        {"seed=5#frames=9", {"--seed=5"}},
        {"frame=1080%78%31920", {"--frame=1080x1920"}},
        {"data=a+b%2Fc", {"--data=a b/c"}},
        {"seed=1=2", {"--seed=1=2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"left over"};
        std::string error;
        EXPECT_TRUE(address_options::toArguments(c.query, arguments, error)) << c.query << error;
        EXPECT_EQ(arguments, c.arguments) << c.query;
    }
}

TEST(AddressOptions, APartWithoutANameOrWithABrokenEscapeIsRefusedNamingIt) {
    const struct {
        const char* query;
        const char* error;
    } cases[] = {
        {"autoplay&=5", "the address option \"=5\" has no name"},
        {"seed=%4", "the address option \"seed=%4\" has a broken %-escape"},
        {"se%zzed=4", "the address option \"se%zzed=4\" has a broken %-escape"},
        {"autoplay&seed=%", "the address option \"seed=%\" has a broken %-escape"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments;
        std::string error;
        EXPECT_FALSE(address_options::toArguments(c.query, arguments, error)) << c.query;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(arguments.empty()) << c.query << ": nothing half read";
    }
}

// What the table makes of an address: the same values as the command line, the same
// refusals, and none of the desktop's own options.
TEST(AddressOptions, TheTableChecksThemAsItChecksACommandLine) {
    const struct {
        const char* query;
        const char* error;  // empty: taken
    } cases[] = {
        {"?autoplay&seed=5&frames=1200&frame=1080x1920", ""},
        {"?frames=ten", "--frames wants a whole number above 0, not \"ten\""},
        {"?frame=1080X1920",
         "--frame wants WIDTHxHEIGHT in pixels (1 to 16384), not \"1080X1920\""},
        {"?autoplay=1", "--autoplay takes no value"},
        {"?seed", "--seed needs a value"},
        {"?verbose&ad-placeholder", ""},
        {"?reset-data", "--reset-data is not an option of the page"},
        {"?headless", "--headless is not an option of the page"},
        {"?data=/tmp", "--data is not an option of the page"},
        {"?screenshot=shot.png", "--screenshot is not an option of the page"},
        {"?script=x.txt", "--script is not an option of the page"},
        {"?sede=5", "unknown option --sede=5"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments;
        std::string error;
        ASSERT_TRUE(address_options::toArguments(c.query, arguments, error)) << c.query;
        HostOptions options;
        EXPECT_EQ(options.parse(arguments, command_line::kPage), *c.error == '\0') << c.query;
        EXPECT_EQ(options.getError(), c.error) << c.query;
    }
    std::vector<std::string> arguments;
    std::string error;
    ASSERT_TRUE(address_options::toArguments("?autoplay&seed=5&frames=1200&frame=1080x1920",
                                             arguments, error));
    HostOptions options;
    ASSERT_TRUE(options.parse(arguments, command_line::kPage));
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.seed, 5u);
    EXPECT_EQ(options.frames, 1200u);
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
}

}  // namespace
