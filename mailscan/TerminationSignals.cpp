// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kel {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};
// Index 0 is the read end and 1 the write end; both stay -1 while no object is active, which also
// marks whether one already exists.
int g_pipe[2] = {-1, -1};

// The handler only calls write and restores errno, since it may interrupt code that is about to
// read errno. A full non-blocking pipe drops the byte, but the bytes already waiting are enough to
// wake the event loop.
extern "C" void onTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls cut short by one of these signals instead of letting them
    // fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // A second object, or a failing pipe2, leaves m_notifier null and the handlers untouched;
    // isActive then returns false.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    setHandler(onTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    if (m_notifier == nullptr)
        return;
    // The default handlers come back before the pipe closes, so a late signal finds no handler
    // writing to a closed descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::drain() {
    char bytes[64];
    // Reads until the non-blocking pipe is empty, so the notifier does not fire again for bytes
    // already seen. m_requested then makes repeated signals emit only once.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (m_requested)
        return;
    m_requested = true;
    emit terminationRequested();
}

} // namespace kel
