// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindTable.h"

namespace kel {

template <std::size_t SlotBytes> bool FindTable<SlotBytes>::grow(const std::atomic<bool>* stop) {
    // The pushes below cannot fail: every slot with repeats is listed already.
    std::vector<std::uint32_t> used;
    used.reserve(m_used.size());
    std::vector<std::uint32_t> repeated;
    repeated.reserve(m_repeated.size());
    const bool whole = m_slots.regrow(
        m_slots.capacity() * 2,
        [&](const Slot& s) {
            if (s.size == kEmpty)
                return;
            const std::size_t i = freeSlot(s.tag);
            m_slots[i] = s;
            used.push_back(static_cast<std::uint32_t>(i));
            if (s.repeats != 0)
                repeated.push_back(static_cast<std::uint32_t>(i));
        },
        [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); });
    m_used.swap(used);
    m_repeated.swap(repeated);
    m_partial = !whole;
    return whole;
}

// The repeated slots lie anywhere in the table: each is prefetched some slots
// before it is read.
template <std::size_t SlotBytes> void FindTable<SlotBytes>::handRepeatsTo(FindCounts& counts) {
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < m_repeated.size(); ++k) {
        if (k + kAhead < m_repeated.size())
            __builtin_prefetch(&m_slots[m_repeated[k + kAhead]]);
        Slot& s = m_slots[m_repeated[k]];
        if (s.repeats != 0)
            counts.addRepeats(s.position, s.repeats);
        s.repeats = 0;
    }
    m_repeated.clear();
}

template <std::size_t SlotBytes> void FindTable<SlotBytes>::clear() {
    if (m_slots.capacity() > kKeepSlots) {
        m_slots = ProbeSlots<Slot>(kMinimumSlots);
        // Swapped with an empty one: assigning {} would keep the memory.
        std::vector<std::uint32_t>().swap(m_used);
        std::vector<std::uint32_t>().swap(m_repeated);
        m_partial = false;
        return;
    }
    for (const std::uint32_t index : m_used)
        m_slots[index].size = kEmpty;
    m_used.clear();
    m_repeated.clear();
    m_partial = false;
}

template class FindTable<32>;
template class FindTable<64>;

} // namespace kel
