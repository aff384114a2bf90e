/*
 * Collects functions under a mutex and runs them in posting order when drained, taking the whole
 * queue in one swap.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    // An empty std::function would throw when drain() called it.
    if (!task) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Posting threads wait only for this swap, not for the tasks. If three tasks are queued
        // and one posts a fourth, drain() returns 3 and leaves 1 pending.
        batch.swap(m_tasks);
    }
    // Run outside the lock: a task may post more work, which waits for the next drain.
    for (auto& task : batch) {
        task();
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.clear();
}

void runOnMainThread(std::function<void()> task) {
    MainThreadQueue::getInstance().post(std::move(task));
}

}  // namespace engine
