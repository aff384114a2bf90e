#include "engine/base/BackgroundWork.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The build's one choice: a page has no threads (pthread_create fails there, and a
// std::thread that cannot start throws, which ends the page).
#ifdef BRIMBLE_NO_THREADS
constexpr BackgroundWork::Mode kBuiltMode = BackgroundWork::Mode::FrameSteps;
#else
constexpr BackgroundWork::Mode kBuiltMode = BackgroundWork::Mode::Threads;
#endif

std::optional<BackgroundWork::Mode>& testMode() {
    static std::optional<BackgroundWork::Mode> mode;
    return mode;
}

struct Stepped {
    uint64_t id;
    // Shared, so that a step that ends its own work runs on to its end.
    std::shared_ptr<std::function<void()>> step;
};

std::vector<Stepped>& stepped() {
    static std::vector<Stepped> work;
    return work;
}

uint64_t g_nextId = 1;
uint64_t g_stepping = 0;  // the id of the work whose step runs now, 0 for none

}  // namespace

struct BackgroundWork::Impl {
    Mode mode = Mode::Threads;
    std::thread thread;
    uint64_t id = 0;

    void stopStepping() {
        if (id == 0) {
            return;
        }
        auto& work = stepped();
        work.erase(std::remove_if(work.begin(), work.end(),
                                  [this](const Stepped& entry) { return entry.id == id; }),
                   work.end());
        id = 0;
    }
};

BackgroundWork::Mode BackgroundWork::builtMode() {
    return kBuiltMode;
}

BackgroundWork::Mode BackgroundWork::mode() {
    return testMode().value_or(kBuiltMode);
}

void BackgroundWork::setModeForTesting(Mode mode) {
    testMode() = kBuiltMode == Mode::FrameSteps ? Mode::FrameSteps : mode;
}

void BackgroundWork::resetModeForTesting() {
    testMode().reset();
}

BackgroundWork::BackgroundWork(std::function<void()> threadBody, std::function<void()> step)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->mode = mode();
    if (m_impl->mode == Mode::Threads) {
        if (threadBody) {
            m_impl->thread = std::thread(std::move(threadBody));
        }
        return;
    }
    if (step) {
        m_impl->id = g_nextId++;
        stepped().push_back({m_impl->id, std::make_shared<std::function<void()>>(std::move(step))});
    }
}

BackgroundWork::~BackgroundWork() {
    if (m_impl->thread.joinable()) {
        m_impl->thread.join();
    }
    m_impl->stopStepping();
}

bool BackgroundWork::hasThread() const {
    return m_impl->mode == Mode::Threads;
}

bool BackgroundWork::isCurrent() const {
    if (m_impl->mode == Mode::Threads) {
        return std::this_thread::get_id() == m_impl->thread.get_id();
    }
    return m_impl->id != 0 && g_stepping == m_impl->id;
}

void BackgroundWork::detach() {
    if (m_impl->thread.joinable()) {
        m_impl->thread.detach();
    }
    m_impl->stopStepping();
}

void BackgroundWork::runFrameSteps() {
    if (stepped().empty()) {
        return;
    }
    // A step may start or end work, its own included: each runs only while it is alive.
    std::vector<uint64_t> ids;
    ids.reserve(stepped().size());
    for (const Stepped& entry : stepped()) {
        ids.push_back(entry.id);
    }
    for (const uint64_t id : ids) {
        const auto& work = stepped();
        const auto found = std::find_if(work.begin(), work.end(),
                                        [id](const Stepped& entry) { return entry.id == id; });
        if (found == work.end()) {
            continue;
        }
        const std::shared_ptr<std::function<void()>> step = found->step;
        const uint64_t outer = g_stepping;
        g_stepping = id;
        (*step)();
        g_stepping = outer;
    }
}

size_t BackgroundWork::frameStepCount() {
    return stepped().size();
}

}  // namespace engine
