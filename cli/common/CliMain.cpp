// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"

#include "ExitCode.h"
#include "FdStreambuf.h"
#include "StopSignals.h"

#include <csignal>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

// Standard output goes through FdStreambuf on descriptor 1, with the stop flag. A bad_alloc from
// the tool becomes a one-line message and Failed; other exceptions pass through.
int runTool(int argc, char** argv, const char* program, CliRun run, const std::atomic<bool>& stop) {
    FdStreambuf outBuf(STDOUT_FILENO, &stop);
    std::ostream out(&outBuf);
    try {
        return run(argc, argv, out, std::cerr, stop);
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": out of memory\n";
        return ExitCode::Failed;
    }
}

} // namespace

int cliMain(int argc, char** argv, const char* program, CliRun run) {
    // Unsynced iostreams no longer go through C stdio.
    std::ios::sync_with_stdio(false);
    const std::atomic<bool>& stop = kel::installStopSignals();
    const int code = runTool(argc, argv, program, run, stop);
    // Restores and unblocks SIGPIPE, then raises it, so the process ends by the signal and its
    // parent sees a pipe death. The return below only runs if the signal does not end the process.
    if (code == ExitCode::ReaderGone) {
        // As grep and the other filters end when their reader has gone.
        std::cerr.flush();
        std::signal(SIGPIPE, SIG_DFL);
        sigset_t pipe;
        ::sigemptyset(&pipe);
        ::sigaddset(&pipe, SIGPIPE);
        ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
        ::raise(SIGPIPE);
    }
    return code;
}
