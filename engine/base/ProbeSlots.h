// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/HugePageAllocator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <utility>

namespace kel {

// The slots of a hash table with linear probing, a power of two of them, on
// zeroed memory: a table's empty slot is all zero bytes. Large tables are
// mapped, so that a new one costs no writes and its pages are touched only
// as entries land there. A slot is found from 32 bits of the hash alone, so
// a look-up can prefetch the very slot it reads first.
template <typename Slot> class ProbeSlots {
public:
    // Folds a 64-bit hash into the 32 bits a slot keeps.
    static std::uint32_t tagOf(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }

    ProbeSlots() = default;
    explicit ProbeSlots(std::size_t count) : m_slots(zeroed(count)) { setCapacity(count); }

    std::size_t capacity() const { return m_capacity; }
    // Where probing for tag starts.
    std::size_t home(std::uint32_t tag) const {
        // Fibonacci hashing spreads the tag's bits over the whole index.
        return static_cast<std::size_t>((std::uint64_t{tag} * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & m_mask; }
    Slot& operator[](std::size_t i) { return m_slots[i]; }
    const Slot& operator[](std::size_t i) const { return m_slots[i]; }

    // Puts count zeroed slots in place of these, then calls move(slot) for
    // each old slot in their order, so that the new places follow one
    // another too; a large old table's pages go back as they are read, so
    // that the two are never held whole at once. Should the memory not be
    // there, nothing changes. stopped() is asked after each huge page of old
    // slots: when it says so, the rest are dropped and regrow returns false.
    template <typename Move, typename Stopped = bool (*)()>
    bool regrow(std::size_t count, Move&& move, Stopped stopped = &neverStopped) {
        const std::size_t oldCapacity = m_capacity;
        const Slots old = std::exchange(m_slots, zeroed(count));
        setCapacity(count);
        constexpr std::size_t kPageSlots = HugePageAllocator<Slot>::kHugePage / sizeof(Slot);
        const bool mapped = oldCapacity >= kPageSlots;
        for (std::size_t j = 0; j < oldCapacity; ++j) {
            move(static_cast<const Slot&>(old[j]));
            if (mapped && (j + 1) % kPageSlots == 0) {
                ::madvise(&old[j + 1 - kPageSlots], HugePageAllocator<Slot>::kHugePage,
                          MADV_DONTNEED);
                if (j + 1 < oldCapacity && stopped())
                    return false;
            }
        }
        return true;
    }

private:
    static bool neverStopped() { return false; }

    struct Free {
        std::size_t count;
        void operator()(Slot* memory) const { HugePageAllocator<Slot>{}.deallocate(memory, count); }
    };
    using Slots = std::unique_ptr<Slot[], Free>;

    static Slots zeroed(std::size_t count) {
        Slot* const memory = HugePageAllocator<Slot>{}.allocate(count);
        if (count * sizeof(Slot) < HugePageAllocator<Slot>::kHugePage)
            std::memset(static_cast<void*>(memory), 0,
                        count * sizeof(Slot)); // mapped memory comes zeroed
        return Slots(memory, Free{count});
    }
    void setCapacity(std::size_t count) {
        m_capacity = count;
        m_mask = count - 1;
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(count));
    }

    Slots m_slots;
    std::size_t m_capacity = 0;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
};

} // namespace kel
