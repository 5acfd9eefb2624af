// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/MappedText.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel {

namespace {
constexpr std::size_t kReadFirst = 1 << 20;
} // namespace

std::shared_ptr<const MappedText> MappedText::map(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    void* data = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    const auto size = static_cast<std::size_t>(st.st_size);
    // The start is read in now, where a file that cannot be read at all
    // still goes to the ordinary read and its message; the rest comes in as
    // the lines are split, so that the first lines go out before a large
    // list has been read whole.
    ::madvise(data, size, MADV_SEQUENTIAL);
    if (::madvise(data, std::min(size, kReadFirst), MADV_POPULATE_READ) != 0) {
        ::munmap(data, size);
        return nullptr;
    }
    return std::shared_ptr<const MappedText>(new MappedText(static_cast<const char*>(data), size));
}

MappedText::~MappedText() {
    ::munmap(const_cast<char*>(m_data), m_size);
}

} // namespace kel
