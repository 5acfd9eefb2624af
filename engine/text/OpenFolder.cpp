// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/OpenFolder.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace kel {

// Counts OpenFolder objects alive across all threads; keep raises it and the destructor lowers it.
std::atomic<int> OpenFolder::s_held{0};

namespace {
// Asked each time: the limit may be lowered while the process runs.
int heldLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return OpenFolder::kMaxHeld;
    // Example: a soft limit of 1024 descriptors allows 256 held folders, one of 400 allows 100.
    return static_cast<int>(std::min<rlim_t>(OpenFolder::kMaxHeld, limit.rlim_cur / 4));
}
} // namespace

std::shared_ptr<const OpenFolder> OpenFolder::keep(int fd) {
    // fetch_add reserves the slot before the check, so two threads cannot both take the last one;
    // a refused slot is given back.
    if (fd < 0 || s_held.fetch_add(1, std::memory_order_relaxed) >= heldLimit()) {
        if (fd >= 0)
            s_held.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    return std::shared_ptr<const OpenFolder>(new OpenFolder(fd));
}

OpenFolder::~OpenFolder() {
    ::close(m_fd);
    s_held.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace kel
