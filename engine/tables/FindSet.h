// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/FindTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kel {

// The distinct finds of one file (see FindTable). Slots of 64 bytes hold
// nearly every address whole, so a repeat is counted without a look
// elsewhere. A file with more distinct finds than wideSlots can take moves
// them to slots of 32 bytes, which hold fewer addresses whole in half the
// memory. The limit also bounds the memory of a big file scanned in several
// parts at once, one set each: 32 MiB of wide slots at most per part, room
// for 393,216 distinct finds.
class FindSet {
public:
    static constexpr std::size_t kWideSlotsAtMost = std::size_t{1} << 19;

    explicit FindSet(std::size_t wideSlots = kWideSlotsAtMost) : m_wideSlots(wideSlots) {}

    // Inlined by force for the reason FindTable gives.
    [[gnu::always_inline]] void prefetchSlot(std::size_t hash) const {
        m_narrowed ? m_narrow.prefetchSlot(hash) : m_wide.prefetchSlot(hash);
    }
    [[gnu::always_inline]] void prefetchNext(std::size_t hash) const {
        m_narrowed ? m_narrow.prefetchNext(hash) : m_wide.prefetchNext(hash);
    }

    // As FindTable::add; textAt(position) gives the kept text of a find
    // already added, for the move to narrow slots.
    template <typename Keep, typename TextAt>
    bool add(std::string_view text, std::size_t hash, std::uint64_t count, FindCounts& spill,
             Keep&& keep, TextAt&& textAt, const std::atomic<bool>* stop = nullptr) {
        if (!m_narrowed) {
            if (!m_wide.full() || m_wide.capacity() < m_wideSlots)
                return m_wide.add(text, hash, count, spill, keep, stop);
            // Room first: the wide slots come in the order of their places,
            // which would pile up at the start of a table still growing.
            m_narrow.reserve(m_wide.size() + 1);
            m_wide.forEach([&](std::uint32_t tag, std::uint32_t position, std::uint32_t repeats) {
                m_narrow.adopt(tag, textAt(position), position, repeats);
            });
            m_wide.clear();
            m_narrowed = true;
        }
        return m_narrow.add(text, hash, count, spill, keep, stop);
    }

    // Makes room for finds distinct finds at once, as far as wide slots go:
    // growing step by step moves every find at each step.
    void reserve(std::size_t finds) {
        if (!m_narrowed)
            m_wide.reserve(std::min(finds, m_wideSlots / 4 * 3 - 1));
    }

    // Whether adding that many new finds may make the set grow.
    bool mayGrowWithin(std::size_t finds) const {
        return m_narrowed ? m_narrow.fullWithin(finds) : m_wide.fullWithin(finds);
    }

    void handRepeatsTo(FindCounts& counts) {
        m_narrowed ? m_narrow.handRepeatsTo(counts) : m_wide.handRepeatsTo(counts);
    }
    // Empties the set, back to wide slots; frees large tables.
    void clear() {
        m_wide.clear();
        m_narrow.clear();
        m_narrowed = false;
    }
    std::size_t size() const { return m_narrowed ? m_narrow.size() : m_wide.size(); }
    bool partial() const { return m_wide.partial() || m_narrow.partial(); }
    bool narrowed() const { return m_narrowed; }

private:
    std::size_t m_wideSlots;
    FindTable<64> m_wide;
    FindTable<32> m_narrow;
    bool m_narrowed = false;
};

} // namespace kel
