// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/WorkerPool.h"

#include "text/VectorState.h"

namespace kel {

WorkerPool::WorkerPool(unsigned threads) {
    // At least one thread starts, even when zero is asked for.
    for (unsigned i = 0; i < std::max(1U, threads); ++i)
        m_threads.emplace_back([this] {
            clearUpperVectorState();
            work();
        });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    // Every worker must wake to see m_closing; notify_one could leave some waiting forever.
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkerPool::post(std::function<void()> task) {
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push(std::move(task));
    }
    m_wake.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // Closing does not drop queued tasks: a worker keeps taking them and returns only once
            // the queue is empty.
            m_wake.wait(lock, [this] { return m_closing || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop();
        }
        // Runs outside the lock, so other workers and post are not held up meanwhile.
        task();
    }
}

} // namespace kel
