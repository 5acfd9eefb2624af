// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace kel::test {

// Holds a run's worker at its next report until the test lets it go, so a
// test can act while a run is surely in progress.
class RunGate {
public:
    // Closes after letting the next passesFirst reports through.
    void close(int passesFirst = 0);
    // Lets one more report through, the one held now if any.
    void step();
    // Lets every waiting and every later report pass.
    void open();
    // A worker waits at the gate.
    bool holding() const;
    // The worker's side: waits while the gate is closed.
    void pass();
    std::function<void()> hook() {
        return [this] {
            pass();
        };
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_closed = false;
    int m_tickets = 0;
    int m_waiting = 0;
};

} // namespace kel::test
