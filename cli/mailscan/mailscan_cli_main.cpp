// SPDX-License-Identifier: GPL-3.0-or-later
#include "FdStreambuf.h"
#include "MailscanCli.h"
#include "StopSignals.h"
#include "cache/InternetCache.h"

#include <iostream>
#include <new>
#include <unistd.h>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::atomic<bool>& stop = kel::installStopSignals();
    FdStreambuf outBuf(STDOUT_FILENO);
    std::ostream out(&outBuf);
    try {
        return runMailscanCli(argc, argv, out, std::cerr, stop, kel::listCachedFiles);
    } catch (const std::bad_alloc&) {
        std::cerr << "mailscan-cli: out of memory\n";
        return 1;
    }
}
