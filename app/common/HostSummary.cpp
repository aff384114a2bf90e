#include "HostSummary.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "host/GameHost.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Whole numbers as integers (sizes in pixels and points usually are), others as they are.
rapidjson::Value number(float x) {
    if (std::floor(x) == x && std::fabs(x) < 1e9f) {
        return rapidjson::Value(static_cast<int64_t>(x));
    }
    return rapidjson::Value(static_cast<double>(x));
}

rapidjson::Value pair(float a, float b, Allocator& allocator) {
    rapidjson::Value value(rapidjson::kArrayType);
    value.PushBack(number(a), allocator).PushBack(number(b), allocator);
    return value;
}

void set(rapidjson::Document& document, const char* name, rapidjson::Value value) {
    Allocator& allocator = document.GetAllocator();
    document.AddMember(rapidjson::Value(name, allocator), value, allocator);
}

// A text, or null for none.
rapidjson::Value textOrNull(const std::string& text, Allocator& allocator) {
    return text.empty() ? rapidjson::Value(rapidjson::kNullType)
                        : rapidjson::Value(text.c_str(), allocator);
}

// Resident memory of this process in KiB (VmRSS), or -1 where /proc does not tell it. Taken
// before the engine shuts down, so a soak can compare runs of different lengths.
int64_t residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtoll(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// A steady-clock instant in nanoseconds, or null for none.
rapidjson::Value steadyNanoseconds(bool known, std::chrono::steady_clock::time_point instant) {
    if (!known) {
        return rapidjson::Value(rapidjson::kNullType);
    }
    return rapidjson::Value(static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count()));
}

}  // namespace

std::string buildHostSummary(unsigned int frames) {
    rapidjson::Document document;
    document.SetObject();
    Allocator& allocator = document.GetAllocator();
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    const engine::Size frame = view != nullptr ? view->getFrameSize() : engine::Size::ZERO;
    const engine::Size design =
        view != nullptr ? view->getDesignResolutionSize() : engine::Size::ZERO;
    const engine::Size visible = director->getVisibleSize();
    set(document, "frame", pair(frame.width, frame.height, allocator));
    set(document, "design", pair(design.width, design.height, allocator));
    set(document, "visible", pair(visible.width, visible.height, allocator));
    set(document, "contentScale", number(director->getContentScaleFactor()));

    // The profile is the search path after "common", when the launch chose one.
    const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
    rapidjson::Value searchPaths(rapidjson::kArrayType);
    rapidjson::Value profile(rapidjson::kNullType);
    for (const std::string& path : paths) {
        searchPaths.PushBack(rapidjson::Value(path.c_str(), allocator), allocator);
        if (path != "common" && profile.IsNull()) {
            profile.SetString(path.c_str(), allocator);
        }
    }
    set(document, "profile", std::move(profile));
    set(document, "searchPaths", std::move(searchPaths));
    set(document, "frames", rapidjson::Value(frames));
    set(document, "rssKiB", rapidjson::Value(residentKiB()));
    // When frames were shown, on the steady clock, so a launcher that read the same clock
    // before starting the program can tell its start-up and frame rate.
    const engine::Director::DrawnFrames& drawn = director->getDrawnFrames();
    set(document, "framesDrawn", rapidjson::Value(drawn.count));
    set(document, "firstFrameNs", steadyNanoseconds(drawn.count > 0, drawn.first));
    set(document, "lastFrameNs", steadyNanoseconds(drawn.count > 0, drawn.last));
    const GameHost::State game = GameHost::describe();
    set(document, "scene", textOrNull(game.scene, allocator));
    set(document, "state", rapidjson::Value(game.phase.c_str(), allocator));
    set(document, "score", rapidjson::Value(game.score));
    set(document, "best", rapidjson::Value(game.best));
    set(document, "egg", textOrNull(game.egg, allocator));
    set(document, "bestSaved", rapidjson::Value(game.bestSaved));

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}
