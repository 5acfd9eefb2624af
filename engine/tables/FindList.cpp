// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace kel {

namespace {
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 256 * 1024;

// Blocks of the largest size are mapped and unmapped directly: released
// during a merge, they go back to the system at once, where malloc would
// keep some of them for later and hold a large search's peak memory above
// what it uses.
char* allocateBlock(std::size_t size) {
    if (size < kLargestBlock)
        return new char[size];
    void* mapped =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(mapped);
}
constexpr std::size_t kFirstItems = 32;
} // namespace

std::string_view FindList::append(std::string_view text, std::size_t hash) {
    if (m_items.empty())
        m_items.reserve(kFirstItems);
    const std::string_view stored = store(text);
    m_items.push_back({stored, hash});
    return stored;
}

// Copies the text into the current block, opening a larger one when it is
// full; blocks never move, so earlier views stay valid.
std::string_view FindList::store(std::string_view text) {
    if (m_blocks.empty() || m_blockSize - m_blockUsed < text.size()) {
        m_blockSize =
            std::max(text.size(), std::min(kLargestBlock, std::max(kFirstBlock, 2 * m_blockSize)));
        m_blocks.emplace_back(allocateBlock(m_blockSize), FreeBlock{m_blockSize});
        m_blockFirstItem.push_back(m_items.size());
        m_blockUsed = 0;
    }
    char* at = m_blocks.back().get() + m_blockUsed;
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    m_blockUsed += text.size();
    return {at, text.size()};
}

void FindList::FreeBlock::operator()(char* bytes) const {
    if (size < kLargestBlock)
        delete[] bytes;
    else
        ::munmap(bytes, size);
}

void FindList::releaseBefore(std::size_t end) {
    // A block may be freed once the next block begins at or before end.
    while (m_released + 1 < m_blocks.size() && m_blockFirstItem[m_released + 1] <= end)
        m_blocks[m_released++].reset();
}

} // namespace kel
