// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindTable.h"

namespace kel {

template <std::size_t SlotBytes> void FindTable<SlotBytes>::grow() {
    std::vector<std::uint32_t> used;
    used.reserve(m_used.size()); // the pushes below cannot fail
    m_slots.regrow(m_slots.capacity() * 2, [&](const Slot& s) {
        if (s.size == kEmpty)
            return;
        const std::size_t i = freeSlot(s.tag);
        m_slots[i] = s;
        used.push_back(static_cast<std::uint32_t>(i));
    });
    m_used.swap(used);
}

template <std::size_t SlotBytes> void FindTable<SlotBytes>::handRepeatsTo(FindCounts& counts) {
    for (const std::uint32_t index : m_used) {
        Slot& s = m_slots[index];
        if (s.repeats != 0)
            counts.addRepeats(s.position, s.repeats);
        s.repeats = 0;
    }
}

template <std::size_t SlotBytes> void FindTable<SlotBytes>::clear() {
    if (m_slots.capacity() > kKeepSlots) {
        m_slots = ProbeSlots<Slot>(kMinimumSlots);
        // Swapped with an empty one: assigning {} would keep the memory.
        std::vector<std::uint32_t>().swap(m_used);
        return;
    }
    for (const std::uint32_t index : m_used)
        m_slots[index].size = kEmpty;
    m_used.clear();
}

template class FindTable<32>;
template class FindTable<64>;

} // namespace kel
