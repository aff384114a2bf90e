#pragma once

#include "engine/base/BackgroundWork.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace gpg {

/// The services' own thread: runs posted tasks in order, each no earlier than its due
/// time. Destroying the worker drops what is still waiting and joins the thread. Where
/// there are no threads (engine::BackgroundWork's FrameSteps), the frame loop runs the tasks
/// that are due, once per frame, on the main thread.
class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Queues `task` to run after every task queued before it, and not before `delay`.
    void post(std::function<void()> task,
              std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    /// For the exit of the process: drops what is queued, lets the task running now (if any)
    /// end on its own, and never waits for it; the destructor then joins nothing. A task may
    /// be blocked for good in a Java VM that is exiting, and waiting for it would keep the
    /// process from ending. The worker must then live on (it is never destroyed).
    void abandon();

    /// Blocks until the queue is empty and no task runs. Not from a task itself. Without a
    /// thread nothing else would run them: the queued tasks run here and now, in order, and
    /// their delays are cut short.
    void waitUntilIdle();

    /// True when called from the worker's own thread (without one: from one of its tasks).
    bool isWorkerThread() const;

private:
    struct Task {
        std::chrono::steady_clock::time_point due;
        std::function<void()> run;
    };

    void loop();
    /// Runs every task due now, in order; returns when none is (FrameSteps).
    void runDueTasks();
    /// Takes the first task and runs it, marked as running.
    void runFirstTask(std::unique_lock<std::mutex>& lock);
    /// Drops the tasks not yet run and wakes the thread and every waiter to stop.
    void stop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Task> m_tasks;
    bool m_running = false;
    bool m_stopping = false;
    // Last, so that its thread starts once everything it reads is made (and is joined
    // before any of it goes).
    engine::BackgroundWork m_work;
};

}  // namespace gpg
