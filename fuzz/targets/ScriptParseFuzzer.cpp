#include "FuzzCheck.h"
#include "InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

// Lines that carry an event (not blank, not a comment, not a replay's header line nor its
// end line, as the host reads them, a byte-order mark at the start skipped), and the frame
// words of those lines.
int eventLines(const std::string& text, int& lines, std::set<unsigned long>& frames) {
    static const std::set<std::string> kHeaderNames = {"seed", "frame", "hour",
                                                       "best", "music", "sound"};
    std::istringstream in(text);
    std::string line;
    int events = 0;
    lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        if (lines == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3);
        }
        std::istringstream words(line);
        std::string first;
        std::string verb;
        if (!(words >> first) || first[0] == '#' || kHeaderNames.count(first) != 0) {
            continue;
        }
        if (words >> verb && verb == "end") {
            continue;
        }
        ++events;
        frames.insert(std::strtoul(first.c_str(), nullptr, 10));
    }
    return events;
}

}  // namespace

// A script file is whatever a person typed. It is taken whole or refused whole: refused with
// the number of a line that is in the file, or taken with one event for every line that
// holds one, each at a frame a run can reach and at a finite point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    const bool parsed = script.parse(text, error);
    int lines = 0;
    std::set<unsigned long> frames;
    const int expected = eventLines(text, lines, frames);
    if (!parsed) {
        FUZZ_CHECK(script.isEmpty());
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        const int named = std::atoi(error.c_str() + 5);
        FUZZ_CHECK(named >= 1 && named <= lines);
        return 0;
    }
    int events = 0;
    for (unsigned long frame : frames) {
        FUZZ_CHECK(frame <= 999999999UL);
        for (const InputScript::Event& event : script.eventsAt(static_cast<unsigned int>(frame))) {
            ++events;
            FUZZ_CHECK(std::isfinite(event.x) && std::isfinite(event.y));
        }
    }
    FUZZ_CHECK(events == expected);
    FUZZ_CHECK(script.getLastFrame() == (frames.empty() ? 0 : *frames.rbegin()));

    InputScript again;
    std::string secondError;
    FUZZ_CHECK(again.parse(text, secondError) && secondError.empty());
    return 0;
}
