// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv is built before fork, so the child only has to call execv. It points into program and
    // args, which outlive that call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs a null-terminated array.
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // The child's standard streams go to /dev/null. If execv fails, _exit(127) ends the child
        // without running the parent's destructors or flushing its buffers.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

bool ChildProcess::running() {
    if (m_reaped)
        return false;
    // WNOHANG only polls. Once the child is reaped, its status stays in m_status for wait() to
    // decode.
    if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_reaped = true;
    return !m_reaped;
}

bool ChildProcess::catches(int signal) const {
    // SigCgt in /proc is a hexadecimal mask of the signals with a handler installed; bit n - 1
    // stands for signal n.
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
    return false;
}

void ChildProcess::signal(int signal) const {
    if (!m_reaped)
        ::kill(m_pid, signal);
}

bool ChildProcess::killWhen(const std::function<bool()>& moment) {
    // Busy-polls with no sleep, so moment() is checked as often as possible while the child runs.
    while (running()) {
        if (moment()) {
            ::kill(m_pid, SIGKILL);
            wait();
            return true;
        }
    }
    return false;
}

int ChildProcess::wait() {
    if (!m_reaped) {
        // Retries whenever waitpid fails, for example when interrupted by a signal.
        while (::waitpid(m_pid, &m_status, 0) < 0) {
        }
        m_reaped = true;
    }
    // A child that exits normally gives its exit code; one ended by SIGKILL (9) gives 128 + 9 =
    // 137.
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
}

} // namespace kel::test
