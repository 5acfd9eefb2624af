// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRunner.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

namespace {
int pipeHolding(const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    if (!bytes.empty() && ::write(fds[1], bytes.data(), bytes.size()) < 0)
        ::_exit(99);
    ::close(fds[1]);
    return fds[0];
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

CliOutcome runProgram(const std::string& program, const ProgramRun& run) {
    char outName[] = "/tmp/kel-run-out-XXXXXX";
    char errName[] = "/tmp/kel-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ::fchmod(outFd, 0666);
    ::fchmod(errFd, 0666);
    const int in = run.stdinPipe ? pipeHolding(*run.stdinPipe) : ::open("/dev/null", O_RDONLY);
    std::map<int, int> extra;
    for (const auto& [fd, bytes] : run.pipes)
        extra[fd] = pipeHolding(bytes);

    const pid_t child = ::fork();
    if (child == 0) {
        if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0)
            ::_exit(98);
        ::dup2(in, 0);
        if (!run.stdoutPath.empty()) {
            const int o = ::open(run.stdoutPath.c_str(), O_WRONLY);
            ::dup2(o, 1);
        } else {
            ::dup2(outFd, 1);
        }
        ::dup2(errFd, 2);
        for (const auto& [target, source] : extra)
            ::dup2(source, target);
        if (run.memoryLimit) {
            const rlimit limit{*run.memoryLimit, *run.memoryLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(96);
        }
        if (run.unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(97);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : run.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in);
    for (const auto& [target, source] : extra)
        ::close(source);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(outFd);
    ::close(errFd);
    CliOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                       slurp(outName), slurp(errName)};
    ::unlink(outName);
    ::unlink(errName);
    return outcome;
}

} // namespace kel::test
