#include <atomic>
#include <csignal>
#include <iostream>

#include "MailscanCli.h"
#include "cache/InternetCache.h"

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void requestStop(int) { g_stop.store(true); }
} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    return runMailscanCli(argc, argv, std::cout, std::cerr, g_stop, kel::listCachedFiles);
}
