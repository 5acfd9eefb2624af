/*
 * A mutex in which readers win: a waiting ReadLock makes lock() spin, and yieldToReaders hands
 * over the mutex.
 */
#include "search/SessionGate.h"

#include <thread>

namespace kel {

void SessionGate::lock() {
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
    // Counted before locking, so a writer calling lock() yields.
    m_gate.m_readersWaiting.fetch_add(1, std::memory_order_acq_rel);
    m_gate.m_mutex.lock();
    m_gate.m_readersWaiting.fetch_sub(1, std::memory_order_acq_rel);
}

} // namespace kel
