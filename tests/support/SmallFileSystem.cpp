// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace kel::test {

// The tmpfs is mounted over the folder m_tree has just made, so size caps the bytes it can hold
// and mode 0755 sets its root's permissions. A refused mount is recorded in m_why rather than
// thrown, so a test can check mounted() and skip.
SmallFileSystem::SmallFileSystem(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", m_tree.root().c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!m_mounted)
        m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

// MNT_DETACH unmounts lazily, so a descriptor still open in a test does not make the unmount fail;
// m_tree's destructor runs after this body and removes the folder underneath.
SmallFileSystem::~SmallFileSystem() {
    if (m_mounted)
        ::umount2(m_tree.root().c_str(), MNT_DETACH);
}

void SmallFileSystem::fill() const {
    // If the filler file cannot be made, fill does nothing and the next write may still succeed.
    const int fd = ::open(m_tree.path(".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Whole 4096-byte blocks go first, until write returns 0 or -1.
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // What a partial block could not take.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

bool SmallFileSystem::makeReadOnly() {
    // Short-circuits to false when the first mount failed, so mount is never asked to remount a
    // plain folder.
    return m_mounted &&
           ::mount("tmpfs", m_tree.root().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace kel::test
