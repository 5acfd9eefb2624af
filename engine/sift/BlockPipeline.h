// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/VectorState.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kel {

// Makes blocks on a thread of its own, one ahead of the caller: while the
// caller works on one block, fill makes the next, so that the line
// engines split and hash on one core and look up on the other. Blocks come
// in the order fill made them; fill returns false when there are no more.
// Where no thread can be started, fill runs on the caller's.
template <typename Block> class BlockPipeline {
public:
    explicit BlockPipeline(std::function<bool(Block&)> fill) : m_fill(std::move(fill)) {
        try {
            m_thread = std::thread([this] {
                clearUpperVectorState();
                run();
            });
        } catch (const std::system_error&) {
            m_inline = true;
        }
    }
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;
    ~BlockPipeline() {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // The next block, valid until the following call; nullptr at the end.
    // What fill threw is thrown here.
    Block* next() {
        if (m_inline)
            return m_fill(m_blocks[0]) ? &m_blocks[0] : nullptr;
        std::unique_lock lock(m_mutex);
        if (m_holding) {
            m_holding = false;
            --m_filled;
            m_head ^= 1U;
            m_changed.notify_all();
        }
        m_changed.wait(lock, [&] { return m_filled > 0 || m_ended; });
        if (m_filled == 0) {
            if (m_error)
                std::rethrow_exception(std::exchange(m_error, nullptr));
            return nullptr;
        }
        m_holding = true;
        return &m_blocks[m_head];
    }

private:
    void run() {
        for (;;) {
            unsigned slot = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_filled < 2 || m_quit; });
                if (m_quit)
                    return;
                slot = (m_head + m_filled) & 1U;
            }
            bool more = false;
            std::exception_ptr error;
            try {
                more = m_fill(m_blocks[slot]);
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                if (more)
                    ++m_filled;
                else
                    m_ended = true;
                m_error = error;
            }
            m_changed.notify_all();
            if (!more)
                return;
        }
    }

    std::function<bool(Block&)> m_fill;
    std::array<Block, 2> m_blocks;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_head = 0;   // the oldest filled block
    unsigned m_filled = 0; // blocks filled and not given back, the one held included
    bool m_holding = false;
    bool m_ended = false;
    bool m_quit = false;
    bool m_inline = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace kel
