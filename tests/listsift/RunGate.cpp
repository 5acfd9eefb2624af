// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunGate.h"

namespace kel::test {

// Resets the tickets rather than adding to them, so steps taken while the gate was open do not
// carry over.
void RunGate::close(int passesFirst) {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_tickets = passesFirst;
}

void RunGate::step() {
    {
        const std::lock_guard lock(m_mutex);
        ++m_tickets;
    }
    m_opened.notify_all();
}

void RunGate::open() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = false;
    }
    m_opened.notify_all();
}

bool RunGate::holding() const {
    const std::lock_guard lock(m_mutex);
    return m_waiting > 0;
}

void RunGate::pass() {
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    // Tickets are spent only while the gate is closed; an open gate lets a worker through without
    // using one.
    m_opened.wait(lock, [this] { return !m_closed || m_tickets > 0; });
    --m_waiting;
    if (m_closed)
        --m_tickets;
}

} // namespace kel::test
