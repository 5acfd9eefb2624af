#include "search/FindTable.h"

#include <sys/mman.h>
#include <utility>

namespace kel {

template <std::size_t SlotBytes>
typename FindTable<SlotBytes>::Slots FindTable<SlotBytes>::zeroedSlots(std::size_t count) {
    Slot* const memory = HugePageAllocator<Slot>{}.allocate(count);
    if (count * sizeof(Slot) < HugePageAllocator<Slot>::kHugePage)
        std::memset(static_cast<void*>(memory), 0, count * sizeof(Slot)); // a mapped table comes zeroed
    return Slots(memory, FreeSlots{count});
}

// Should the memory not be there, the table stays as it was.
template <std::size_t SlotBytes>
typename FindTable<SlotBytes>::Slots FindTable<SlotBytes>::replaceSlots(std::size_t count) {
    Slots old = std::exchange(m_slots, zeroedSlots(count));
    m_capacity = count;
    m_mask = count - 1;
    m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(count));
    return old;
}

// The old slots are taken in their order, not in the order filled: the new
// places then follow one another too, where a walk in the order filled
// would miss the cache on both tables at every find. The pages of a large
// old table go back as it is read, so that growing does not hold both
// tables whole.
template <std::size_t SlotBytes> void FindTable<SlotBytes>::grow() {
    const std::size_t oldCapacity = m_capacity;
    const Slots old = replaceSlots(oldCapacity * 2);
    m_used.clear(); // keeps its room: the pushes below cannot fail
    constexpr std::size_t kPageSlots = HugePageAllocator<Slot>::kHugePage / sizeof(Slot);
    const bool mapped = oldCapacity >= kPageSlots;
    for (std::size_t j = 0; j < oldCapacity; ++j) {
        const Slot& s = old[j];
        if (s.size != kEmpty) {
            const std::size_t i = freeSlot(s.tag);
            m_slots[i] = s;
            m_used.push_back(static_cast<std::uint32_t>(i));
        }
        if (mapped && (j + 1) % kPageSlots == 0)
            ::madvise(&old[j + 1 - kPageSlots], HugePageAllocator<Slot>::kHugePage, MADV_DONTNEED);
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
    if (m_capacity > kKeepSlots) {
        replaceSlots(kMinimumSlots);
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
