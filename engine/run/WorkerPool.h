// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace kel {

// A fixed set of threads working off a first-in, first-out task queue.
// The destructor finishes the queued tasks and joins every thread.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // tag: what the task is for, so that a waiting thread can take it over
    // (runIfNext); nullptr when nobody will.
    void post(std::function<void()> task, const void* tag = nullptr);
    // Runs the oldest waiting task on the calling thread, but only if it is
    // the one posted with this tag: a thread that waits for that task does
    // it rather than sleep, and is never held up by a longer one posted
    // after it. False when that task is not next (a worker has it, or has
    // done it).
    bool runIfNext(const void* tag);

    template <typename F>
    auto submit(F f, const void* tag = nullptr) -> std::future<decltype(f())> {
        auto task = std::make_shared<std::packaged_task<decltype(f())()>>(std::move(f));
        auto future = task->get_future();
        post([task] { (*task)(); }, tag);
        return future;
    }

private:
    struct Task {
        std::function<void()> run;
        const void* tag;
    };
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::queue<Task> m_tasks;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace kel
