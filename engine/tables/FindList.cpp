// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindList.h"

#include "base/HugePageAllocator.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <utility>

namespace kel {

char* FindList::Blocks::allocate(std::size_t size) {
    // Blocks below kLargest come from new[], and the largest come straight from mmap.
    if (size < kLargest)
        return new char[size];
    void* mapped =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Reported as std::bad_alloc, the way a failed new[] is.
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(mapped);
}

void FindList::Blocks::free(char* bytes, std::size_t size) {
    // Size must be the one allocate was given, since it chooses between delete[] and munmap.
    if (size < kLargest)
        delete[] bytes;
    else
        ::munmap(bytes, size);
}

void FindList::FreeChunk::operator()(Stored* chunk) const {
    // Count comes from chunkSize at allocation, so it frees exactly what was allocated.
    HugePageAllocator<Stored>{}.deallocate(chunk, count);
}

FindList::FindList(FindList&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_blockFirstItem(std::move(other.m_blockFirstItem)),
      m_released(std::exchange(other.m_released, 0)), m_chunks(std::move(other.m_chunks)),
      m_chunksReleased(std::exchange(other.m_chunksReleased, 0)),
      m_size(std::exchange(other.m_size, 0)) {
    // Cleared explicitly, so the moved-from list is surely empty and its counters read zero.
    other.m_bytes = {};
    other.m_blockFirstItem.clear();
    other.m_chunks.clear();
}

FindList& FindList::operator=(FindList&& other) noexcept {
    if (this != &other) {
        m_bytes = std::exchange(other.m_bytes, {});
        m_blockFirstItem = std::exchange(other.m_blockFirstItem, {});
        m_released = std::exchange(other.m_released, 0);
        m_chunks = std::exchange(other.m_chunks, {});
        m_chunksReleased = std::exchange(other.m_chunksReleased, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

std::string_view FindList::append(std::string_view text, std::size_t hash) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("find too long");
    const Place place = placeOf(m_size);
    // Finds are appended in order, so a new chunk is needed only when the place lies one past the
    // last chunk.
    if (place.chunk == m_chunks.size()) {
        const std::size_t count = chunkSize(place.chunk);
        m_chunks.reserve(m_chunks.size() + 1); // the push below cannot fail
        m_chunks.emplace_back(HugePageAllocator<Stored>{}.allocate(count), FreeChunk{count});
    }
    const std::string_view stored =
        m_bytes.store(text, [this] { m_blockFirstItem.push_back(m_size); });
    // Keeps only the 32 folded bits of the hash, beside the pointer and the size.
    m_chunks[place.chunk].get()[place.offset] = {stored.data(),
                                                 static_cast<std::uint32_t>(stored.size()),
                                                 static_cast<std::uint32_t>(fold(hash))};
    ++m_size;
    return stored;
}

// For example, with end 40: chunk 0 holds finds 0 to 31, and find 40 lies in chunk 1, so only
// chunk 0 is freed. The last block is never freed here, because the loop needs a block after it.
void FindList::releaseBefore(std::size_t end) {
    // A block may be freed once the next block begins at or before end.
    while (m_released + 1 < m_bytes.blockCount() && m_blockFirstItem[m_released + 1] <= end)
        m_bytes.release(m_released++);
    // A chunk once all its finds lie before end.
    const std::size_t endChunk = placeOf(end).chunk;
    // Also bounded by the chunk count, since end may lie beyond the chunks allocated.
    while (m_chunksReleased < m_chunks.size() && m_chunksReleased < endChunk)
        m_chunks[m_chunksReleased++].reset();
}

} // namespace kel
