// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/OpenFolder.h"

#include <unistd.h>

namespace kel {

std::atomic<int> OpenFolder::s_held{0};

std::shared_ptr<const OpenFolder> OpenFolder::keep(int fd) {
    if (fd < 0 || s_held.fetch_add(1, std::memory_order_relaxed) >= kMaxHeld) {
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
