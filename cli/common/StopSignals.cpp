// SPDX-License-Identifier: GPL-3.0-or-later
#include "StopSignals.h"

#include <csignal>
#include <pthread.h>

namespace kel {

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);
pthread_t g_writer;

extern "C" void requestStop(int signal) {
    g_stop.store(true);
    // The kernel may hand the signal to a worker thread; only the thread
    // that writes the output can be blocked in a write the signal must end.
    if (!pthread_equal(pthread_self(), g_writer))
        pthread_kill(g_writer, signal);
}
} // namespace

const std::atomic<bool>& installStopSignals() {
    g_writer = pthread_self();
    struct sigaction action {};
    action.sa_handler = requestStop;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return g_stop;
}

} // namespace kel
