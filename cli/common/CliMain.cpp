// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"

#include "ExitCode.h"
#include "FdStreambuf.h"
#include "StopSignals.h"

#include <iostream>
#include <new>
#include <unistd.h>

int cliMain(int argc, char** argv, const char* program, CliRun run) {
    std::ios::sync_with_stdio(false);
    const std::atomic<bool>& stop = kel::installStopSignals();
    FdStreambuf outBuf(STDOUT_FILENO);
    std::ostream out(&outBuf);
    try {
        return run(argc, argv, out, std::cerr, stop);
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": out of memory\n";
        return ExitCode::Failed;
    }
}
