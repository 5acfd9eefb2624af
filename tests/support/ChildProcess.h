// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kel::test {

// A program run as a child process, for tests that signal or kill it at
// chosen moments. Its standard streams go to /dev/null. The destructor kills
// and reaps a child still running.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Whether it still runs; reaps it when it has ended.
    bool running();
    // Whether it has installed a handler for the signal yet.
    bool catches(int signal) const;
    void signal(int signal) const;
    // Polls until moment() is true (then SIGKILLs it and returns true) or the
    // child ends by itself (returns false). moment() is called as often as
    // the machine allows, so it may watch files being written.
    bool killWhen(const std::function<bool()>& moment);
    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int wait();

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_reaped = false;
};

} // namespace kel::test
