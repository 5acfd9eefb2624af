// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/HugePageAllocator.h"
#include "base/SameBytes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kel {

// Where each distinct text of a list stands: a hash index over texts kept
// elsewhere, each known by its position. A slot is 8 bytes, the position and
// 32 bits of the hash; a text is read (through textAt(position)) only when
// those bits agree. Linear probing from a slot worked out from the hash
// alone, so that a merge can prefetch the very slot it reads first, then
// the list's entry it names, then that entry's bytes. At most three quarters
// full; large tables on huge pages.
class PositionIndex {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    // The position of the text equal to text, or kNone.
    template <typename TextAt>
    std::uint32_t find(std::string_view text, std::size_t hash, const TextAt& textAt) const {
        if (m_slots.empty())
            return kNone;
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t i = indexOf(tag);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.position == kNone || (s.tag == tag && same(textAt(s.position), text)))
                return s.position;
        }
    }

    // The position of the text equal to text; when there is none, the one
    // that add() returns, having added the text to the list, is taken for
    // it, and kNone returned. Should add() throw, the index is as before.
    template <typename TextAt, typename Add>
    std::uint32_t insert(std::string_view text, std::size_t hash, const TextAt& textAt, Add&& add) {
        if ((m_size + 1) * 4 > m_slots.size() * 3)
            grow(m_slots.empty() ? kFirstSlots : m_slots.size() * 2);
        const std::uint32_t tag = tagOf(hash);
        std::size_t i = indexOf(tag);
        for (;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.position == kNone)
                break;
            if (s.tag == tag && same(textAt(s.position), text))
                return s.position;
        }
        m_slots[i] = Slot{add(), tag};
        ++m_size;
        return kNone;
    }

    // Both must be inlined where they are called: GCC takes a function that
    // does nothing but prefetch for one without effect and drops its calls.
    [[gnu::always_inline]] void prefetchSlot(std::size_t hash) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[indexOf(tagOf(hash))]);
    }
    // Once that slot is in: the position it names when its hash bits agree,
    // else kNone, for prefetching that entry.
    std::uint32_t likelyPosition(std::size_t hash) const {
        if (m_slots.empty())
            return kNone;
        const Slot& s = m_slots[indexOf(tagOf(hash))];
        return s.tag == tagOf(hash) ? s.position : kNone;
    }

    // Makes room for texts in all without growing on the way.
    void reserve(std::size_t texts);
    void clear();
    std::size_t size() const { return m_size; }
    // Gives every slot the position newPosition(position).
    template <typename F> void renumber(const F& newPosition) {
        for (Slot& s : m_slots)
            if (s.position != kNone)
                s.position = newPosition(s.position);
    }

private:
    struct Slot {
        std::uint32_t position;
        std::uint32_t tag;
    };
    static constexpr std::size_t kFirstSlots = 64;

    static std::uint32_t tagOf(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }
    std::size_t indexOf(std::uint32_t tag) const {
        // Fibonacci hashing spreads the tag's bits over the whole index.
        return static_cast<std::size_t>((std::uint64_t{tag} * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    static bool same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
    }
    void grow(std::size_t count);

    std::vector<Slot, HugePageAllocator<Slot>> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

} // namespace kel
