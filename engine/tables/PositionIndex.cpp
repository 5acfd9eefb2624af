// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/PositionIndex.h"

namespace kel {

// The old slots are taken in their order: their new places then follow one
// another too.
void PositionIndex::grow(std::size_t count) {
    std::vector<Slot, HugePageAllocator<Slot>> old(count, Slot{kNone, 0});
    old.swap(m_slots);
    m_mask = count - 1;
    m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(count));
    for (const Slot& s : old) {
        if (s.position == kNone)
            continue;
        std::size_t i = indexOf(s.tag);
        while (m_slots[i].position != kNone)
            i = (i + 1) & m_mask;
        m_slots[i] = s;
    }
}

void PositionIndex::reserve(std::size_t texts) {
    std::size_t count = m_slots.empty() ? kFirstSlots : m_slots.size();
    while ((texts + 1) * 4 > count * 3)
        count *= 2;
    if (count > m_slots.size())
        grow(count);
}

void PositionIndex::clear() {
    std::vector<Slot, HugePageAllocator<Slot>>().swap(m_slots);
    m_mask = 0;
    m_shift = 64;
    m_size = 0;
}

} // namespace kel
