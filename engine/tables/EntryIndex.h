// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ProbeSlots.h"
#include "base/SameBytes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kel {

// Where each distinct text of a list is kept: a hash index over texts kept
// elsewhere, each known by a non-zero 32-bit reference. A slot is 8 bytes,
// the reference and 32 bits of the hash; a text is read (through
// textOf(ref)) only when those bits agree. Linear probing from a slot worked
// out from the hash alone, so that a merge can prefetch the very slot it
// reads first, then the entry it names. At most three quarters full; large
// tables on huge pages, grown without holding the old table and the new one
// whole at once.
class EntryIndex {
public:
    using Ref = std::uint32_t;
    static constexpr Ref kNone = 0;

    EntryIndex() = default;
    EntryIndex(const EntryIndex& other);
    EntryIndex(EntryIndex&& other) noexcept;
    EntryIndex& operator=(const EntryIndex& other);
    EntryIndex& operator=(EntryIndex&& other) noexcept;
    ~EntryIndex() = default;

    // The reference of the text equal to text, or kNone.
    template <typename TextOf>
    Ref find(std::string_view text, std::size_t hash, const TextOf& textOf) const {
        if (m_slots.capacity() == 0)
            return kNone;
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t i = m_slots.home(tag);; i = m_slots.next(i)) {
            const Slot& s = m_slots[i];
            if (s.ref == kNone || (s.tag == tag && same(textOf(s.ref), text)))
                return s.ref;
        }
    }

    // The reference of the text equal to text; when there is none, the one
    // that add() returns, having stored the text, is taken for it, and kNone
    // returned. Should add() throw, the index is as before.
    template <typename TextOf, typename Add>
    Ref insert(std::string_view text, std::size_t hash, const TextOf& textOf, Add&& add) {
        if ((m_size + 1) * 4 > m_slots.capacity() * 3)
            grow(m_slots.capacity() == 0 ? kFirstSlots : m_slots.capacity() * 2);
        const std::uint32_t tag = tagOf(hash);
        std::size_t i = m_slots.home(tag);
        for (;; i = m_slots.next(i)) {
            const Slot& s = m_slots[i];
            if (s.ref == kNone)
                break;
            if (s.tag == tag && same(textOf(s.ref), text))
                return s.ref;
        }
        m_slots[i] = Slot{add(), tag};
        ++m_size;
        return kNone;
    }

    // Must be inlined where it is called: GCC takes a function that does
    // nothing but prefetch for one without effect and drops its calls.
    [[gnu::always_inline]] void prefetchSlot(std::size_t hash) const {
        if (m_slots.capacity() != 0)
            __builtin_prefetch(&m_slots[m_slots.home(tagOf(hash))]);
    }
    // Once that slot is in: the first entry on the probe sequence whose
    // hash bits agree, else kNone, for prefetching that entry. The sequence
    // is followed to the end of the slot's cache line only: the next line is
    // not in yet, and waiting for it here would cost what the prefetch saves.
    Ref likelyRef(std::size_t hash) const {
        if (m_slots.capacity() == 0)
            return kNone;
        constexpr std::size_t kLineSlots = 64 / sizeof(Slot);
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t i = m_slots.home(tag);; i = m_slots.next(i)) {
            const Slot& s = m_slots[i];
            if (s.ref == kNone || s.tag == tag)
                return s.ref;
            if ((i + 1) % kLineSlots == 0)
                return kNone;
        }
    }

    // Makes room for texts in all without growing on the way.
    void reserve(std::size_t texts);
    void clear();
    std::size_t size() const { return m_size; }

private:
    struct Slot {
        Ref ref;
        std::uint32_t tag;
    };
    static constexpr std::size_t kFirstSlots = 64;

    static std::uint32_t tagOf(std::size_t hash) { return ProbeSlots<Slot>::tagOf(hash); }
    static bool same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
    }
    void grow(std::size_t count);

    ProbeSlots<Slot> m_slots;
    std::size_t m_size = 0;
};

} // namespace kel
