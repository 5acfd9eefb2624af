// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

namespace kel {

// Guards a search session that one thread changes while another shows it.
// The changing thread holds the gate for short stretches only and lets a
// waiting reader in first, so a reader never waits for more than one of
// those stretches.
class SessionGate {
public:
    // The changing side (BasicLockable, for std::unique_lock).
    void lock();
    void unlock() { m_mutex.unlock(); }
    // Lets a waiting reader in, then takes the gate again.
    void yieldToReaders();

    // The showing side: holds the gate for its lifetime.
    class ReadLock {
    public:
        explicit ReadLock(SessionGate& gate);
        ~ReadLock() { m_gate.m_mutex.unlock(); }
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        SessionGate& m_gate;
    };

    // The showing side when it must not wait long: it waits at most the
    // patience given (the changing side lets it in between two stretches)
    // and otherwise goes on without the gate; owns() tells which.
    class TimedReadLock {
    public:
        TimedReadLock(SessionGate& gate, std::chrono::milliseconds patience);
        ~TimedReadLock();
        TimedReadLock(const TimedReadLock&) = delete;
        TimedReadLock& operator=(const TimedReadLock&) = delete;
        bool owns() const { return m_owns; }

    private:
        SessionGate& m_gate;
        bool m_owns = false;
    };

private:
    std::timed_mutex m_mutex;
    std::atomic<int> m_readersWaiting{0};
};

} // namespace kel
