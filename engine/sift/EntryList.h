// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ByteArena.h"
#include "base/HugePageAllocator.h"
#include "base/PositionReader.h"
#include "sift/ByteBlock.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// An append-only list of entries that never move once stored. One thread
// appends; any thread may read the entries below a size() it has seen while
// the appending goes on, so a display can show millions of rows straight
// from the engine's storage without a copy. The bytes of all entries live
// in a few large blocks, not in one allocation per entry.
class EntryList {
public:
    using const_iterator = PositionReader<EntryList>;

    EntryList() = default;
    ~EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    std::size_t size() const { return m_size.load(std::memory_order_acquire); }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const;
    // The entries stored when begin() is called.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // For the appending thread only. Returns the stored entry.
    std::string_view append(std::string_view text);
    // The same for text that lies inside block: the block is kept instead
    // of copying the text (a line of a gigabyte is then held once).
    std::string_view adopt(ByteBlock block, std::string_view text);
    // Keeps owner as long as the list: appendKept may then store views of
    // the bytes it holds as they are, without a copy.
    void keepAlive(std::shared_ptr<const void> owner);
    std::string_view appendKept(std::string_view text) { return place(text); }

private:
    // Segment 0 holds kFirst entries, segment k > 0 holds kFirst << (k - 1):
    // the table of segments never grows, so readers never see it move.
    static constexpr unsigned kFirstBits = 10;
    static constexpr std::size_t kFirst = std::size_t{1} << kFirstBits;
    static constexpr std::size_t kSegments = 64 - kFirstBits + 1;

    // Inline: the list engines place every distinct line of a list.
    std::string_view place(std::string_view stored) {
        if (m_free == m_freeEnd)
            openSegment();
        const std::string_view* slot = std::construct_at(m_free++, stored);
        m_size.store(m_size.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return *slot;
    }
    // Makes the segment that entry size() begins.
    void openSegment();

    std::array<std::string_view*, kSegments> m_segments{};
    std::atomic<std::size_t> m_size{0};
    // The room left in the last segment, for the appending thread.
    std::string_view* m_free = nullptr;
    std::string_view* m_freeEnd = nullptr;
    // Blocks as large as a huge page at most: a long list's blocks are then
    // backed by huge pages, and filling it costs a page fault per 2 MiB
    // instead of per 4 KiB.
    struct Blocks {
        static constexpr std::size_t kFirst = 4096;
        static constexpr std::size_t kLargest = HugePageAllocator<char>::kHugePage;
        static char* allocate(std::size_t size);
        static void free(char* bytes, std::size_t size);
    };
    ByteArena<Blocks> m_bytes;
    std::vector<ByteBlock> m_adopted;
    std::vector<std::shared_ptr<const void>> m_owners;
};

} // namespace kel
