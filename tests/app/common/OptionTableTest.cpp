// The game's options as one table: what the parser makes of a command line, for the
// desktop and for the page, and the README's table of options held to the table both ways.

#include "HostOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using command_line::kDesktop;
using command_line::kPage;

// One row of the refusal test: the words handed to the parser, the host whose rules apply, and the
// exact text getError() must then hold.
struct Refused {
    std::vector<std::string> arguments;
    command_line::Host host;
    /// The whole error line.
    const char* error;
};

// Every way a command line is refused, each with its own line.
TEST(HostOptionsTable, RefusesEachFaultWithItsOwnLine) {
    const Refused cases[] = {
        {{"--bogus"}, kDesktop, "unknown option --bogus"},
        {{"--bogus=1"}, kDesktop, "unknown option --bogus=1"},
        {{"-x"}, kDesktop, "unknown option -x"},
        {{"stray"}, kDesktop, "unexpected argument stray"},
        {{"--", "--headless"}, kDesktop, "unexpected argument --headless"},
        {{"--=5"}, kDesktop, "unknown option --=5"},
        {{"--frame"}, kDesktop, "--frame needs a value"},
        {{"--frame", "720"},
         kDesktop,
         "--frame wants WIDTHxHEIGHT in pixels (1 to 16384), not \"720\""},
        {{"--frame=0x100"},
         kDesktop,
         "--frame wants WIDTHxHEIGHT in pixels (1 to 16384), not \"0x100\""},
        {{"--frames", "0"}, kDesktop, "--frames wants a whole number above 0, not \"0\""},
        {{"--frames=+5"}, kDesktop, "--frames wants a whole number above 0, not \"+5\""},
        {{"--seed", "0x10"}, kDesktop, "--seed wants a whole number, not \"0x10\""},
        {{"--data", ""}, kDesktop, "--data needs a non-empty path"},
        {{"--screenshot="}, kDesktop, "--screenshot needs a non-empty path"},
        {{"--headless=yes"}, kDesktop, "--headless takes no value"},
        {{"--help=me"}, kDesktop, "--help takes no value"},
        {{"--yes"}, kDesktop, "--yes only goes with --reset-data"},
        {{"--replay", "r.txt", "--seed", "3"},
         kDesktop,
         "--replay takes no --seed: the recording holds what it plays"},
        {{"--frames", "-1", "--bogus"},
         kDesktop,
         "--frames wants a whole number above 0, not \"-1\""},  // the first fault wins
        {{"--reset-data"}, kPage, "--reset-data is not an option of the page"},
        {{"--data=x"}, kPage, "--data is not an option of the page"},
        {{"--"}, kPage, "unknown option --"},
    };
    for (const Refused& c : cases) {
        // A new object for each row, so no field or error text left by one refusal can satisfy the
        // next.
        HostOptions options;
        // Reads the first word unguarded, so every row needs at least one argument. Two rows start
        // with "--"; the expected error tells them apart.
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_FALSE(options.parse(c.arguments, c.host));
        EXPECT_EQ(options.getError(), c.error);
    }
}

TEST(HostOptionsTable, TakesValuesEitherWayAndStopsAtTheEndOfTheOptions) {
    HostOptions options;
    // The words are read left to right: --data swallows --headless as its value, and the closing
    // "--" ends the options with nothing after it. The seed is 2^64 - 1, the largest 64-bit value,
    // which a signed parse could not hold. This is an ASSERT because the fields mean nothing after
    // a refusal.
    ASSERT_TRUE(options.parse({"--frame=1080x1920", "--frames", "12", "--seed=18446744073709551615",
                               "--data", "--headless", "-h", "--"}))
        << options.getError();
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
    EXPECT_TRUE(options.frameGiven);
    EXPECT_EQ(options.frames, 12u);
    EXPECT_TRUE(options.framesGiven);
    EXPECT_EQ(options.seed, UINT64_MAX);
    EXPECT_EQ(options.dataDirectory, "--headless") << "a value is the next word, whatever it is";
    // A word taken as a value must not be counted a second time as an option.
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.showHelp);
}

TEST(HostOptionsTable, HeadlessMeansASummaryAndAFrameLimit) {
    HostOptions bare;
    ASSERT_TRUE(bare.parse({"--headless"}));
    EXPECT_TRUE(bare.summary);
    EXPECT_EQ(bare.frames, HostOptions::kDefaultHeadlessFrames);
    // framesGiven records that the option was typed, not that frames is nonzero: here the limit
    // comes from the default.
    EXPECT_FALSE(bare.framesGiven);
    HostOptions counted;
    // The count comes before --headless on purpose: a parser that set the default limit on meeting
    // --headless would overwrite the 5.
    ASSERT_TRUE(counted.parse({"--frames", "5", "--headless"}));
    EXPECT_EQ(counted.frames, 5u);
    HostOptions windowed;
    ASSERT_TRUE(windowed.parse({}));
    // Zero stands for no limit, which leaves no clash with a typed count, since --frames 0 is
    // refused.
    EXPECT_EQ(windowed.frames, 0u) << "a window runs until it is closed";
    EXPECT_FALSE(windowed.summary);
    // The help says the same number.
    EXPECT_NE(HostOptions::help().find(std::to_string(HostOptions::kDefaultHeadlessFrames) +
                                       " frames unless --frames"),
              std::string::npos);
}

// The page takes the options a page can act on, from the same table.
TEST(HostOptionsTable, ThePageTakesItsOptionsFromTheSameTable) {
    HostOptions options;
    ASSERT_TRUE(options.parse({"--autoplay", "--seed=5", "--frames=1200", "--frame=1080x1920",
                               "--summary", "--verbose", "--ad-placeholder"},
                              kPage))
        << options.getError();
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.seed, 5u);
    EXPECT_EQ(options.frames, 1200u);
    EXPECT_EQ(options.frameWidth, 1080);
    for (const auto& option : HostOptions::table()) {
        // hosts is a set of bits, one option possibly belonging to several hosts, so the test
        // masks it instead of comparing for equality.
        EXPECT_NE(option.hosts & kDesktop, 0u) << option.name << ": the desktop takes every one";
    }
}

// The usage names every option the desktop takes, and the help gives each one line.
TEST(HostOptionsTable, TheUsageAndTheHelpComeFromTheTable) {
    const std::string usage = HostOptions::usage();
    const std::string help = HostOptions::help();
    // rfind with position 0 can match only at the start, so this checks that the help begins with
    // the usage and a line break.
    EXPECT_EQ(help.rfind(usage + "\n", 0), 0u);
    for (const auto& option : HostOptions::table()) {
        // Name and value are joined by a space only if there is a value: "--frames" with a value V
        // gives "--frames V", while a bare switch stays as its name, with no trailing space.
        const std::string spelt =
            std::string(option.name) + (*option.value != '\0' ? " " : "") + option.value;
        // The closing bracket here, and the trailing space in the help search, keep an option from
        // passing merely because a longer one begins with the same letters.
        EXPECT_NE(usage.find("[" + spelt + "]"), std::string::npos) << spelt;
        EXPECT_NE(help.find("\n  " + spelt + " "), std::string::npos) << spelt;
        EXPECT_NE(help.find(std::string(option.help) + "\n"), std::string::npos) << spelt;
    }
}

std::string readme() {
    // BRIMBLE_SOURCE_DIR must be set in the test's environment. If the file cannot be opened the
    // result is an empty string, which shows up later as too few rows.
    std::ifstream in(std::string(std::getenv("BRIMBLE_SOURCE_DIR")) + "/README.md");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The README's table of options, option and value to meaning, its code marks left out.
std::map<std::string, std::string> readmeOptions() {
    const std::string text = readme();
    std::map<std::string, std::string> rows;
    // The leading line break ties the match to the start of a line, so the same text inside a
    // paragraph is not taken for a row.
    for (size_t at = text.find("\n| `--"); at != std::string::npos;
         at = text.find("\n| `--", at + 1)) {
        const size_t nameEnd = text.find("` | ", at);
        const size_t lineEnd = text.find(" |\n", nameEnd);
        if (nameEnd == std::string::npos || lineEnd == std::string::npos) {
            // ASSERT macros return without a value and so cannot be used in this function; the
            // failure is recorded, and the rows read so far are still returned.
            ADD_FAILURE() << "a row that is not | `option` | meaning |: " << text.substr(at, 80);
            break;
        }
        // For "\n| `--x` | does y |\n", at is 0, nameEnd 7 and lineEnd 17: the meaning is the 6
        // characters from 11, and the name below is the 3 characters from 4.
        std::string meaning = text.substr(nameEnd + 4, lineEnd - nameEnd - 4);
        std::string plain;
        for (char c : meaning) {
            if (c != '`') {
                plain += c;
            }
        }
        // A repeated option overwrites the earlier row, so the last meaning is the one compared.
        rows[text.substr(at + 4, nameEnd - at - 4)] = plain;
    }
    return rows;
}

TEST(HostOptionsTable, TheReadmesTableIsTheTable) {
    std::map<std::string, std::string> listed = readmeOptions();
    ASSERT_GE(listed.size(), 10u) << "the README's table of options was not found";
    for (const auto& option : HostOptions::table()) {
        const std::string spelt =
            std::string(option.name) + (*option.value != '\0' ? " " : "") + option.value;
        const auto row = listed.find(spelt);
        if (row == listed.end()) {
            ADD_FAILURE() << "the README has no row for " << spelt;
            // There is no row to compare or erase, so go on and report the other options too.
            continue;
        }
        EXPECT_EQ(row->second, option.help) << spelt << ": the README says otherwise";
        // Erased even when the meaning differs, so that a mismatch is reported once and whatever
        // remains after the loop is known only to the README.
        listed.erase(row);
    }
    for (const auto& [spelt, meaning] : listed) {
        ADD_FAILURE() << "the README lists " << spelt << ", which the table does not hold";
    }
}

}  // namespace
