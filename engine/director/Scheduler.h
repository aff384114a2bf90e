#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class ActionManager;

/// Timed call-backs, stepped once a frame on the main thread by the Director.
///
/// Each frame, in this order: the functions posted to the main-thread queue run, then the
/// ActionManager steps, then per-frame updates, then timers that are due. A call-back may
/// schedule or unschedule anything, itself included: an unscheduled one never runs again,
/// one scheduled during the frame runs from the next frame on. Targets are opaque keys
/// (usually a Node); a paused target's call-backs wait and keep their remaining time.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

    Scheduler() = default;
    ~Scheduler();

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` after `delay` seconds, then every `interval` seconds, `repeat` more
    /// times (0 = once). `dt` is the time since the previous call. The same key on the same
    /// target replaces the earlier schedule.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    /// Calls `callback` every `interval` seconds (0 = every frame) until unscheduled.
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    /// Calls `callback` once, `delay` seconds from now.
    void scheduleOnce(const Callback& callback, void* target, float delay, const std::string& key);
    /// Calls `callback` every frame, after the actions; one per target.
    void scheduleUpdate(const Callback& callback, void* target, bool paused);

    void unschedule(const std::string& key, void* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    /// Queues `function` to run on the main thread at the start of the next frame; safe
    /// from any thread (engine::runOnMainThread does the same).
    void performFunctionInMainThread(std::function<void()> function);

    /// Scales every dt handed to actions and call-backs (1 = real time).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    /// The action manager stepped by update() (the Director sets its own).
    void setActionManager(ActionManager* actionManager) { m_actionManager = actionManager; }

    /// Runs one frame of `dt` seconds (see the class comment). The Director calls it.
    void update(float dt);

private:
    struct Timer {
        Callback callback;
        void* target = nullptr;
        std::string key;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        unsigned int repeat = 0;
        unsigned int timesRun = 0;
        bool useDelay = false;
        bool removed = false;
        unsigned long long addedInPass = 0;
    };

    Timer* findTimer(const std::string& key, const void* target) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Timer>> m_updates;
    std::unordered_set<const void*> m_pausedTargets;
    ActionManager* m_actionManager = nullptr;
    unsigned long long m_pass = 0;
    bool m_updating = false;
    float m_timeScale = 1.0f;
};

}  // namespace engine
