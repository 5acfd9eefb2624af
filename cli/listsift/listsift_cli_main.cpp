#include "FdStreambuf.h"
#include "ListsiftCli.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void requestStop(int) {
    g_stop.store(true);
}
} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Without SA_RESTART: a signal also ends a wait in open() or read().
    struct sigaction action {};
    action.sa_handler = requestStop;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    FdStreambuf outBuf(STDOUT_FILENO);
    std::ostream out(&outBuf);
    return runListsiftCli(argc, argv, out, std::cerr, g_stop);
}
