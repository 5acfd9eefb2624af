// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SessionGate.h"

#include <thread>

namespace kel {

void SessionGate::lock() {
    // Yields while any reader is counted as waiting, so a reader that registered itself gets the
    // mutex before the changing side retakes it.
    while (m_readersWaiting.load(std::memory_order_acquire) > 0)
        std::this_thread::yield();
    m_mutex.lock();
}

void SessionGate::yieldToReaders() {
    if (m_readersWaiting.load(std::memory_order_acquire) == 0)
        return;
    unlock();
    lock();
}

SessionGate::ReadLock::ReadLock(SessionGate& gate) : m_gate(gate) {
    // Counted before blocking, so lock() sees this reader and holds back.
    m_gate.m_readersWaiting.fetch_add(1, std::memory_order_acq_rel);
    m_gate.m_mutex.lock();
    m_gate.m_readersWaiting.fetch_sub(1, std::memory_order_acq_rel);
}

SessionGate::TimedReadLock::TimedReadLock(SessionGate& gate, std::chrono::milliseconds patience)
    : m_gate(gate) {
    m_gate.m_readersWaiting.fetch_add(1, std::memory_order_acq_rel);
    // The count drops either way; the destructor unlocks only an owned mutex.
    m_owns = m_gate.m_mutex.try_lock_for(patience);
    m_gate.m_readersWaiting.fetch_sub(1, std::memory_order_acq_rel);
}

SessionGate::TimedReadLock::~TimedReadLock() {
    if (m_owns)
        m_gate.m_mutex.unlock();
}

} // namespace kel
