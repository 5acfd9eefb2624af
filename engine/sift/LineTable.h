#pragma once

#include "search/HugePageAllocator.h"
#include "sift/HashedLine.h"
#include "text/SameBytes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <utility>

namespace kel {

// A set of lines kept elsewhere (views that never move), for the list
// engines. A slot is 16 bytes (the line's address, its length, 32 bits of
// its hash), so a block of look-ups can prefetch each line's slot and then,
// once the slot is in, the line's own bytes: neither read then waits on
// memory. Linear probing; at most three quarters full; on huge pages.
class LineTable {
public:
    // Where a line would go; see prefetchSlot and prefetchLine. Both must be
    // inlined where they are called: GCC takes a function that only
    // prefetches for one without effect and drops the calls to it.
    [[gnu::always_inline]] void prefetchSlot(const HashedLine& line) const {
        if (m_capacity != 0)
            __builtin_prefetch(&m_slots[indexOf(tagOf(line.hash))]);
    }
    // Once the slot is in: the bytes of the line it holds, when it may match.
    [[gnu::always_inline]] void prefetchLine(const HashedLine& line) const {
        if (m_capacity == 0)
            return;
        const std::uint32_t tag = tagOf(line.hash);
        const Slot& s = m_slots[indexOf(tag)];
        if (s.data != nullptr && s.tag == tag)
            __builtin_prefetch(s.data);
    }

    bool contains(const HashedLine& line) const {
        if (m_capacity == 0)
            return false;
        const std::uint32_t tag = tagOf(line.hash);
        for (std::size_t i = indexOf(tag);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.data == nullptr)
                return false;
            if (matches(s, tag, line.text))
                return true;
        }
    }

    // Inserts the line unless an equal one is there; store(text) gives the
    // view to keep (called only when inserting). Tells whether it inserted.
    template <typename Store>
    bool insert(const HashedLine& line, Store&& store) {
        if ((m_size + 1) * 4 > m_capacity * 3)
            grow();
        const std::uint32_t tag = tagOf(line.hash);
        std::size_t i = indexOf(tag);
        for (;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.data == nullptr)
                break;
            if (matches(s, tag, line.text))
                return false;
        }
        const std::string_view kept = store(line.text);
        m_slots[i] = Slot{nonNull(kept.data()), static_cast<std::uint32_t>(kept.size()), tag};
        ++m_size;
        return true;
    }

    void reserve(std::size_t lines) {
        while (lines * 4 > m_capacity * 3)
            grow();
    }
    std::size_t size() const { return m_size; }
    void clear() {
        m_slots.reset();
        m_capacity = 0;
        m_mask = 0;
        m_shift = 64;
        m_size = 0;
    }

private:
    struct Slot {
        const char* data; // nullptr: empty
        std::uint32_t size;
        std::uint32_t tag;
    };

    static std::uint32_t tagOf(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }
    std::size_t indexOf(std::uint32_t tag) const {
        // Fibonacci hashing spreads the tag's bits over the whole index.
        return static_cast<std::size_t>((std::uint64_t{tag} * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    // An empty line still needs an address other than nullptr.
    static const char* nonNull(const char* p) { return p != nullptr ? p : ""; }
    static bool matches(const Slot& s, std::uint32_t tag, std::string_view text) {
        return s.tag == tag && s.size == text.size() && sameBytes(s.data, text.data(), text.size());
    }

    // Moves the lines to a table twice as large, on zeroed memory (a large
    // table is mapped, so its pages are touched only as lines land there).
    // The old slots are taken in their order, and the pages of a large old
    // table go back as it is read: growing never holds both tables whole.
    // Should the memory not be there, the table stays as it was.
    void grow() {
        const std::size_t oldCapacity = m_capacity;
        const std::size_t capacity = oldCapacity == 0 ? 1024 : oldCapacity * 2;
        Slot* const memory = HugePageAllocator<Slot>{}.allocate(capacity);
        if (capacity * sizeof(Slot) < HugePageAllocator<Slot>::kHugePage)
            std::memset(static_cast<void*>(memory), 0, capacity * sizeof(Slot));
        const Slots old = std::exchange(m_slots, Slots(memory, FreeSlots{capacity}));
        m_capacity = capacity;
        m_mask = m_capacity - 1;
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(m_capacity));
        constexpr std::size_t kPageSlots = HugePageAllocator<Slot>::kHugePage / sizeof(Slot);
        const bool mapped = oldCapacity >= kPageSlots;
        for (std::size_t j = 0; j < oldCapacity; ++j) {
            const Slot& s = old[j];
            if (s.data != nullptr) {
                std::size_t i = indexOf(s.tag);
                while (m_slots[i].data != nullptr)
                    i = (i + 1) & m_mask;
                m_slots[i] = s;
            }
            if (mapped && (j + 1) % kPageSlots == 0)
                ::madvise(&old[j + 1 - kPageSlots], HugePageAllocator<Slot>::kHugePage, MADV_DONTNEED);
        }
    }

    struct FreeSlots {
        std::size_t count;
        void operator()(Slot* memory) const { HugePageAllocator<Slot>{}.deallocate(memory, count); }
    };
    using Slots = std::unique_ptr<Slot[], FreeSlots>;

    Slots m_slots;
    std::size_t m_capacity = 0;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

} // namespace kel
