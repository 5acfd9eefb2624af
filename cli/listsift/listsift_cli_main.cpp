// SPDX-License-Identifier: GPL-3.0-or-later
#include "FdStreambuf.h"
#include "ListsiftCli.h"
#include "StopSignals.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::atomic<bool>& stop = kel::installStopSignals();
    FdStreambuf outBuf(STDOUT_FILENO);
    std::ostream out(&outBuf);
    return runListsiftCli(argc, argv, out, std::cerr, stop);
}
