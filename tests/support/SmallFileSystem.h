// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TempTree.h"

#include <cstddef>
#include <string>

namespace kel::test {

// A small tmpfs mounted on a temporary folder for one test, to be filled up
// or made read-only; unmounted at the end. Mounting needs root (or
// CAP_SYS_ADMIN): where it is refused, mounted() is false and why() says so.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes = 256 * 1024);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const TempTree& tree() const { return m_tree; }

    // Takes up all the space left, so that the next write fails with ENOSPC.
    void fill() const;
    // Remounts it read-only (EROFS for root too); false where refused.
    bool makeReadOnly();

private:
    TempTree m_tree;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace kel::test
