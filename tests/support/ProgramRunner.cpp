// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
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
    // The bytes are written before the child exists and the write end is closed, so the reader
    // gets them and then EOF.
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

// "nobody" may not reach the build folder (a checkout under /root, a home
// folder of mode 0700): it runs a copy of the program in a folder of its
// own under /tmp, removed when the tests end.
class NobodysCopies {
public:
    ~NobodysCopies() {
        std::error_code ignored;
        // Each copy lives alone in its own folder, so the whole folder is removed.
        for (const auto& [program, copy] : m_copies)
            std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ignored);
    }

    // The copy's path; "" and the reason in why when it cannot be made.
    std::string copyOf(const std::string& program, std::string& why) {
        // Copies are cached per program, so repeated runs reuse the same copy.
        if (const auto found = m_copies.find(program); found != m_copies.end())
            return found->second;
        // mkdtemp fills in the Xs in place, which is why the string's buffer is passed.
        std::string folder = "/tmp/kel-nobody-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            why = std::string("cannot make a folder in /tmp: ") + std::strerror(errno);
            return {};
        }
        ::chmod(folder.c_str(), 0755);
        const std::filesystem::path copy =
            std::filesystem::path(folder) / std::filesystem::path(program).filename();
        std::error_code ec;
        std::filesystem::copy_file(program, copy, ec);
        if (!ec)
            std::filesystem::permissions(copy, std::filesystem::perms(0755), ec);
        if (ec) {
            why = "cannot copy " + program + " to " + folder + ": " + ec.message();
            return {};
        }
        return m_copies[program] = copy.string();
    }

private:
    std::map<std::string, std::string> m_copies;
};

// A function-local static, so its destructor removes the copies when the test program exits.
NobodysCopies& nobodysCopies() {
    static NobodysCopies copies;
    return copies;
}

// Said on the program's standard error by the child, which has nothing
// else to tell it with.
[[noreturn]] void childFails(int code, const std::string& what) {
    // errno is read here, right after the call that failed in the child.
    const std::string line = "runProgram: " + what + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t told = ::write(2, line.data(), line.size());
    ::_exit(code);
}
} // namespace

CliOutcome runProgram(const std::string& givenProgram, const ProgramRun& run) {
    std::string program = givenProgram;
    // The drop to nobody happens only when the tests run as root; otherwise the program runs as
    // the current user.
    const bool asNobody = run.unprivileged && ::geteuid() == 0;
    if (asNobody) {
        std::string why;
        program = nobodysCopies().copyOf(givenProgram, why);
        if (program.empty())
            return {127, "",
                    "runProgram: cannot run " + givenProgram + " as nobody: " + why + "\n"};
    }
    char outName[] = "/tmp/kel-run-out-XXXXXX";
    char errName[] = "/tmp/kel-run-err-XXXXXX";
    // The output files are made 0666 so that a child running as nobody can write to them.
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ::fchmod(outFd, 0666);
    ::fchmod(errFd, 0666);
    // Standard input is the scripted pipe if one is given, otherwise /dev/null.
    const int in = run.stdinPipe ? pipeHolding(*run.stdinPipe) : ::open("/dev/null", O_RDONLY);
    std::map<int, int> extra;
    for (const auto& [fd, bytes] : run.pipes)
        extra[fd] = pipeHolding(bytes);

    const pid_t child = ::fork();
    if (child == 0) {
        // Distinct exit codes tell apart the setup steps that failed: 98 for chdir, 96 for the
        // memory limit, 97 for the user change.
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
        // Extra descriptors are duplicated after the standard ones, so an entry for 0, 1 or 2
        // overrides them.
        for (const auto& [target, source] : extra)
            ::dup2(source, target);
        if (run.memoryLimit) {
            // RLIMIT_AS caps the address space, with the soft and hard limits set to the same
            // value.
            const rlimit limit{*run.memoryLimit, *run.memoryLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(96);
        }
        // setgroups and setgid must come before setuid, since after giving up root the first two
        // would fail.
        if (asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            childFails(97, "cannot become nobody");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : run.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        childFails(127, std::string("cannot run ") + program + (asNobody ? " as nobody" : ""));
    }
    ::close(in);
    for (const auto& [target, source] : extra)
        ::close(source);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(outFd);
    ::close(errFd);
    // The status is decoded as in ChildProcess::wait: the exit code, or 128 plus the signal that
    // ended the child.
    CliOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                       slurp(outName), slurp(errName)};
    ::unlink(outName);
    ::unlink(errName);
    return outcome;
}

} // namespace kel::test
