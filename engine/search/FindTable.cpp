#include "search/FindTable.h"

namespace kel {

template <std::size_t SlotBytes> void FindTable<SlotBytes>::allocate(std::size_t slots) {
    m_slots.assign(slots, Slot{});
    m_mask = slots - 1;
    m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(slots));
}

// The old slots are taken in their order, not in the order filled: the new
// places then follow one another too, where a walk in the order filled
// would miss the cache on both tables at every find.
template <std::size_t SlotBytes> void FindTable<SlotBytes>::grow() {
    std::vector<Slot, HugePageAllocator<Slot>> old;
    old.swap(m_slots);
    allocate(old.size() * 2);
    m_used.clear();
    for (const Slot& s : old) {
        if (s.size == kEmpty)
            continue;
        const std::size_t i = freeSlot(s.tag);
        m_slots[i] = s;
        m_used.push_back(static_cast<std::uint32_t>(i));
    }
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
    if (m_slots.size() > kKeepSlots) {
        // Swapped with empty ones: assigning {} would keep the memory.
        std::vector<std::uint32_t>().swap(m_used);
        std::vector<Slot, HugePageAllocator<Slot>>().swap(m_slots);
        allocate(kMinimumSlots);
        return;
    }
    for (const std::uint32_t index : m_used)
        m_slots[index].size = kEmpty;
    m_used.clear();
}

template class FindTable<32>;
template class FindTable<64>;

} // namespace kel
