// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>

namespace kel {

// A listed folder's descriptor, kept open while the files listed in it wait
// to be read, so that they are opened in that folder, whatever becomes of
// its path meanwhile, and without walking the path again.
class OpenFolder {
public:
    // Takes fd when fewer folders than the limit are held open (kMaxHeld,
    // or a quarter of the descriptors the process may open when that is
    // less), so that a wide walk never runs out of descriptors; otherwise
    // leaves fd alone and returns null (the files are then opened by their
    // paths).
    static std::shared_ptr<const OpenFolder> keep(int fd);

    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int fd() const { return m_fd; }

    static constexpr int kMaxHeld = 256;

private:
    explicit OpenFolder(int fd) : m_fd(fd) {}

    int m_fd;
    static std::atomic<int> s_held;
};

} // namespace kel
