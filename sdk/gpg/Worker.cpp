/*
 * Runs posted tasks one at a time in posting order, on a thread of its own or, without one, from
 * the frame loop. loop and runDueTasks both leave the first task to runFirstTask, which frees the
 * mutex while the task runs, so a task may post others. Once m_stopping is set, post drops new
 * tasks, waiters return and the loop ends.
 */
#include "sdk/gpg/Worker.h"

#include "engine/base/Assert.h"

namespace gpg {

Worker::Worker() : m_work([this] { loop(); }, [this] { runDueTasks(); }) {}

Worker::~Worker() {
    stop();
}

void Worker::abandon() {
    stop();
    m_work.detach();
}

void Worker::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Results nobody waits for any more must not reach call-backs whose owners are
        // being torn down.
        m_tasks.clear();
    }
    m_wake.notify_all();
    m_idle.notify_all();
}

void Worker::post(std::function<void()> task, std::chrono::milliseconds delay) {
    if (!task) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            return;
        }
        // Only the front task's due time is looked at, so a short delay queued behind a long one
        // waits for the long one.
        m_tasks.push_back({std::chrono::steady_clock::now() + delay, std::move(task)});
    }
    m_wake.notify_all();
}

void Worker::waitUntilIdle() {
    ENGINE_ASSERT(!isWorkerThread(),
                  "Worker::waitUntilIdle: called from one of its own tasks, it would wait for "
                  "itself; call it from another thread");
    if (isWorkerThread()) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_work.hasThread()) {
        while (!m_stopping && !m_tasks.empty()) {
            runFirstTask(lock);
        }
        return;
    }
    m_idle.wait(lock, [this] { return m_stopping || (m_tasks.empty() && !m_running); });
}

bool Worker::isWorkerThread() const {
    return m_work.hasThread() ? m_work.isCurrent() : m_running;
}

void Worker::runFirstTask(std::unique_lock<std::mutex>& lock) {
    // Taken out of the queue before unlocking, since stop() may clear the queue while the task
    // runs.
    std::function<void()> task = std::move(m_tasks.front().run);
    m_tasks.pop_front();
    m_running = true;
    lock.unlock();
    task();
    lock.lock();
    m_running = false;
}

void Worker::runDueTasks() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The m_running test keeps a task that leads to another frame step from starting the next task
    // inside itself.
    while (!m_stopping && !m_running && !m_tasks.empty() &&
           std::chrono::steady_clock::now() >= m_tasks.front().due) {
        runFirstTask(lock);
    }
}

void Worker::loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            // No task is running at this point, so an empty queue means idle.
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            continue;
        }
        const auto due = m_tasks.front().due;
        if (std::chrono::steady_clock::now() < due) {
            // Sleep until due, but wake at once when the worker is stopped.
            m_wake.wait_until(lock, due, [this] { return m_stopping; });
            continue;
        }
        runFirstTask(lock);
    }
    m_idle.notify_all();
}

}  // namespace gpg
