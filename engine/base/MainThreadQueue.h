#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Functions handed to the main thread from any other thread. The frame loop drains the
/// queue once per frame, before actions step; work posted during a drain runs next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    /// Queues `task` to run on the main thread. Thread-safe.
    void post(std::function<void()> task);

    /// Runs every task queued so far, in order; returns how many ran. Main thread only.
    size_t drain();

    /// Number of tasks waiting. Thread-safe.
    size_t pending() const;

    /// Drops every waiting task without running it (used at shutdown).
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

/// Shorthand for MainThreadQueue::getInstance().post(task).
void runOnMainThread(std::function<void()> task);

}  // namespace engine
