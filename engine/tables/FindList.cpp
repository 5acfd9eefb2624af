// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindList.h"

#include <new>
#include <sys/mman.h>

namespace kel {

namespace {
constexpr std::size_t kFirstItems = 32;
} // namespace

char* FindList::Blocks::allocate(std::size_t size) {
    if (size < kLargest)
        return new char[size];
    void* mapped =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(mapped);
}

void FindList::Blocks::free(char* bytes, std::size_t size) {
    if (size < kLargest)
        delete[] bytes;
    else
        ::munmap(bytes, size);
}

std::string_view FindList::append(std::string_view text, std::size_t hash) {
    if (m_items.empty())
        m_items.reserve(kFirstItems);
    const std::string_view stored =
        m_bytes.store(text, [this] { m_blockFirstItem.push_back(m_items.size()); });
    m_items.push_back({stored, hash});
    return stored;
}

void FindList::releaseBefore(std::size_t end) {
    // A block may be freed once the next block begins at or before end.
    while (m_released + 1 < m_bytes.blockCount() && m_blockFirstItem[m_released + 1] <= end)
        m_bytes.release(m_released++);
}

} // namespace kel
