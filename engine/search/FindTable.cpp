#include "search/FindTable.h"

namespace kel {

template <std::size_t SlotBytes> void FindTable<SlotBytes>::allocate(std::size_t slots) {
    m_slots.assign(slots, Slot{});
    m_mask = slots - 1;
    m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(slots));
}

template <std::size_t SlotBytes> void FindTable<SlotBytes>::grow() {
    std::vector<Slot, HugePageAllocator<Slot>> old;
    old.swap(m_slots);
    allocate(old.size() * 2);
    for (std::uint32_t& index : m_used) {
        const std::size_t i = freeSlot(old[index].tag);
        m_slots[i] = old[index];
        index = static_cast<std::uint32_t>(i);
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
