// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/EntryList.h"

#include "base/HugePageAllocator.h"

#include <bit>
#include <memory>
#include <new>
#include <utility>

namespace kel {

namespace {

// Segment k > 0 also begins at entry first << (k - 1). With first 1024, segments 0, 1, 2 and 3
// begin at entries 0, 1024, 2048 and 4096.
constexpr std::size_t capacityOf(std::size_t segment, std::size_t first) {
    return segment == 0 ? first : first << (segment - 1);
}

} // namespace

char* EntryList::Blocks::allocate(std::size_t size) {
    return HugePageAllocator<char>{}.allocate(size);
}

void EntryList::Blocks::free(char* bytes, std::size_t size) {
    HugePageAllocator<char>{}.deallocate(bytes, size);
}

EntryList::~EntryList() {
    // Segments are opened in order, so the first null one ends the list. The views are freed
    // without being destroyed one by one.
    for (std::size_t k = 0; k < kSegments && m_segments[k] != nullptr; ++k)
        HugePageAllocator<std::string_view>{}.deallocate(m_segments[k], capacityOf(k, kFirst));
}

std::string_view EntryList::operator[](std::size_t i) const {
    const std::size_t high = i >> kFirstBits;
    if (high == 0)
        return m_segments[0][i];
    // For i = 3000, high is 2, bit_width gives segment 2, and the offset is 3000 - 2048 = 952.
    const auto k = static_cast<std::size_t>(std::bit_width(high));
    return m_segments[k][i - capacityOf(k, kFirst)];
}

std::string_view EntryList::append(std::string_view text) {
    return place(m_bytes.store(text));
}

std::string_view EntryList::adopt(ByteBlock block, std::string_view text) {
    // The block lives as long as the list, so text lying inside it stays valid without a copy.
    m_adopted.push_back(std::move(block));
    return place(text);
}

void EntryList::keepAlive(std::shared_ptr<const void> owner) {
    m_owners.push_back(std::move(owner));
}

void EntryList::openSegment() {
    const std::size_t i = m_size.load(std::memory_order_relaxed);
    const std::size_t high = i >> kFirstBits;
    // The entry about to be placed is the first of its segment, so its index picks the segment to
    // allocate.
    const std::size_t k = high == 0 ? 0 : static_cast<std::size_t>(std::bit_width(high));
    // Raw storage: pages of a large segment are only touched as it fills.
    m_segments[k] = HugePageAllocator<std::string_view>{}.allocate(capacityOf(k, kFirst));
    m_free = m_segments[k];
    m_freeEnd = m_free + capacityOf(k, kFirst);
}

} // namespace kel
