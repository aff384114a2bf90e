/*
 * Keeps two lists of heap-allocated entries, keyed timers and per-frame updates, and steps both
 * from update(). Work flows one way through a frame: queued functions, actions, updates, then
 * timers that are due. Adding appends to a list and removing sets a flag, so a call-back can
 * change either list while it is being walked; compact() frees flagged entries once no pass is
 * running. Pausing is held apart from the entries, as a set of target addresses that both loops
 * consult.
 */
#include "engine/director/Scheduler.h"

#include "engine/action/ActionManager.h"
#include "engine/base/MainThreadQueue.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() = default;

// Skips removed entries, because a key replaced during a pass stays in the list beside its
// successor until compact().
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& timer : m_timers) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!callback) {
        return;
    }
    if (Timer* existing = findTimer(key, target)) {
        // Marked rather than erased: this may be the very entry whose call-back is running now.
        existing->removed = true;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // Without a delay the first call waits one interval: interval 2 and delay 0 call at 2 s, while
    // delay 0.5 calls at 0.5 s and then 2 s later.
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    // m_pass is at least 1 during a pass, so 0 never matches and the entry can run in the next
    // pass. An entry added by a call-back carries the current number and sits this pass out.
    timer->addedInPass = m_updating ? m_pass : 0;
    m_timers.push_back(std::move(timer));
    if (paused) {
        // Pauses the target as a whole, so its other timers and its update wait too.
        pauseTarget(target);
    }
    if (!m_updating) {
        compact();
    }
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(const Callback& callback, void* target, float delay,
                             const std::string& key) {
    schedule(callback, target, 0.0f, 0, delay, false, key);
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, bool paused) {
    if (!callback) {
        return;
    }
    for (auto& update : m_updates) {
        if (!update->removed && update->target == target) {
            update->removed = true;
        }
    }
    auto update = std::make_unique<Timer>();
    update->callback = callback;
    update->target = target;
    update->repeat = REPEAT_FOREVER;
    update->addedInPass = m_updating ? m_pass : 0;
    m_updates.push_back(std::move(update));
    if (paused) {
        pauseTarget(target);
    }
    if (!m_updating) {
        compact();
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
    }
    if (!m_updating) {
        compact();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& update : m_updates) {
        if (update->target == target) {
            update->removed = true;
        }
    }
    if (!m_updating) {
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    // Its compact() call also frees the timers marked above, unless a pass is running.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) {
        timer->removed = true;
    }
    for (auto& update : m_updates) {
        update->removed = true;
    }
    m_pausedTargets.clear();
    if (!m_updating) {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    m_pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    MainThreadQueue::getInstance().post(std::move(function));
}

void Scheduler::update(float dt) {
    // A nested pass would end in compact() and erase entries under the outer loop.
    if (m_updating) {
        return;
    }
    dt *= m_timeScale;
    MainThreadQueue::getInstance().drain();
    if (m_actionManager != nullptr) {
        m_actionManager->update(dt);
    }

    ++m_pass;
    m_updating = true;
    // Index loops over stable heap objects: call-backs may schedule (appending) or
    // unschedule (marking) anything; marked entries are freed by compact() afterwards.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        Timer* update = m_updates[i].get();
        if (update->removed || update->addedInPass == m_pass || isTargetPaused(update->target)) {
            continue;
        }
        update->callback(dt);
    }
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* timer = m_timers[i].get();
        // Tested before time is added, so a paused timer keeps the elapsed time it had.
        if (timer->removed || timer->addedInPass == m_pass || isTargetPaused(timer->target)) {
            continue;
        }
        timer->elapsed += dt;
        float passed = 0.0f;
        if (timer->useDelay) {
            if (timer->elapsed < timer->delay) {
                continue;
            }
            passed = timer->elapsed;
            // The overshoot counts towards the first interval: a delay of 1 s reached at 1.02 s
            // leaves 0.02 s.
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
        } else {
            if (timer->elapsed < timer->interval) {
                continue;
            }
            passed = timer->elapsed;
            timer->elapsed = timer->interval > 0.0f ? timer->elapsed - timer->interval : 0.0f;
            // Never more than one call a frame, however long the frame was.
            timer->elapsed = std::min(timer->elapsed, timer->interval);
        }
        ++timer->timesRun;
        // The first call is not a repeat: with repeat 2, timesRun reaches 3 on the third call,
        // which is the last.
        if (timer->repeat != REPEAT_FOREVER && timer->timesRun > timer->repeat) {
            // Marked before the call so the call-back may schedule the same key again.
            timer->removed = true;
        }
        timer->callback(passed);
    }
    m_updating = false;
    compact();
}

void Scheduler::compact() {
    auto isRemoved = [](const std::unique_ptr<Timer>& timer) { return timer->removed; };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), isRemoved), m_timers.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), isRemoved), m_updates.end());
}

}  // namespace engine
