// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ProbeSlots.h"
#include "base/SameBytes.h"
#include "tables/FindCounts.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace kel {

// The distinct finds of one file, each with its position in the file's finds
// and the repeats counted on it since they were last handed on.
//
// A slot of SlotBytes (32 or 64) never straddles a cache line. It holds a
// find of up to kInline bytes whole and a longer one by address (those bytes
// must outlive the table). Open addressing with linear probing from a slot
// worked out from the hash alone (ProbeSlots): a look-up can prefetch the
// very slot it reads first and, once that is in, the bytes of a long find it
// may match. Counting a repeat touches nothing outside the slot. At most
// three quarters full.
template <std::size_t SlotBytes> class FindTable {
public:
    static constexpr std::size_t kInline = SlotBytes - 13;

    FindTable() : m_slots(kMinimumSlots) {}

    // Both must be inlined where they are called: GCC takes a function that
    // does nothing but prefetch for one without effect and drops its calls.
    [[gnu::always_inline]] void prefetchSlot(std::size_t hash) const {
        __builtin_prefetch(&m_slots[m_slots.home(tagOf(hash))]);
    }
    // Once that slot is in: the bytes of the long find it holds, if it may
    // match, or the next slot, if it holds another find. The next slot is
    // the next cache line, and a look-up reaches it about every third time.
    [[gnu::always_inline]] void prefetchNext(std::size_t hash) const {
        const std::size_t i = m_slots.home(tagOf(hash));
        const Slot& s = m_slots[i];
        if (s.size == kEmpty)
            return;
        if (s.tag != tagOf(hash))
            __builtin_prefetch(&m_slots[m_slots.next(i)]);
        else if (s.size == kLong)
            __builtin_prefetch(s.longData());
    }

    // Counts count occurrences of text. A text not in the table yet is first
    // kept by keep(text), which returns the kept view and its position; its
    // first occurrence is not a repeat. Repeats beyond what a slot counts go
    // to spill at once. Tells whether the text was new.
    // A growth that finds stop set gives up part-way: the table then holds
    // only some of its finds and takes no more (see partial()) until cleared.
    template <typename Keep>
    bool add(std::string_view text, std::size_t hash, std::uint64_t count, FindCounts& spill,
             Keep&& keep, const std::atomic<bool>* stop = nullptr) {
        if (m_partial)
            return false;
        const std::uint32_t tag = tagOf(hash);
        std::size_t i = m_slots.home(tag);
        for (;; i = m_slots.next(i)) {
            Slot& s = m_slots[i];
            if (s.size == kEmpty)
                break;
            if (s.tag == tag && holds(s, text)) {
                countRepeats(i, count, spill);
                return false;
            }
        }
        if (full()) {
            if (!grow(stop))
                return false;
            i = freeSlot(tag);
        }
        const auto [kept, position] = keep(text);
        place(i, tag, kept, position, 0);
        countRepeats(i, count - 1, spill);
        return true;
    }

    // Whether the next new find makes the table grow.
    bool full() const { return fullWithin(1); }
    // Whether one of the next that many new finds does.
    bool fullWithin(std::size_t finds) const {
        return (m_used.size() + finds) * 4 > m_slots.capacity() * 3;
    }

    // Calls f(hash tag, position, repeats) for each find.
    template <typename F> void forEach(F&& f) const {
        for (const std::uint32_t index : m_used) {
            const Slot& s = m_slots[index];
            f(s.tag, s.position, s.repeats);
        }
    }
    // Makes room for finds in all without growing on the way: adopting
    // that many then cannot fail.
    void reserve(std::size_t finds) {
        m_used.reserve(finds);
        std::size_t slots = m_slots.capacity();
        while ((finds + 1) * 4 > slots * 3)
            slots *= 2;
        if (m_used.empty() && slots > m_slots.capacity())
            m_slots = ProbeSlots<Slot>(slots); // nothing to move: no steps between
        while (slots > m_slots.capacity())
            grow();
    }
    // Takes a find over from another table: text must outlive this one.
    void adopt(std::uint32_t tag, std::string_view text, std::uint32_t position,
               std::uint32_t repeats) {
        if (full())
            grow();
        const std::size_t i = freeSlot(tag);
        if (repeats != 0)
            m_repeated.push_back(static_cast<std::uint32_t>(i)); // first: it may fail
        place(i, tag, text, position, repeats);
    }

    // Adds the repeats counted so far to counts, and counts on from zero.
    // Takes as long as the number of finds that repeated since the last time.
    void handRepeatsTo(FindCounts& counts);
    // Empties the table; frees a large one.
    void clear();
    std::size_t size() const { return m_used.size(); }
    // Whether a stopped growth dropped finds.
    bool partial() const { return m_partial; }
    std::size_t capacity() const { return m_slots.capacity(); }

private:
    static constexpr std::uint8_t kEmpty = 0;
    static constexpr std::uint8_t kLong = 0xFF;
    static constexpr std::size_t kMinimumSlots = 64;
    static constexpr std::size_t kKeepSlots = (2 << 20) / SlotBytes;

    struct alignas(SlotBytes) Slot {
        std::uint32_t tag;
        std::uint32_t position;
        std::uint32_t repeats;
        std::uint8_t size;   // kEmpty, the inline size, or kLong
        char bytes[kInline]; // the text, or its address and size

        const char* longData() const {
            const char* data;
            std::memcpy(&data, bytes, sizeof data);
            return data;
        }
        std::uint32_t longSize() const {
            std::uint32_t n;
            std::memcpy(&n, bytes + sizeof(const char*), sizeof n);
            return n;
        }
    };
    static_assert(sizeof(Slot) == SlotBytes);
    static_assert(kInline >= sizeof(const char*) + sizeof(std::uint32_t));

    static std::uint32_t tagOf(std::size_t hash) { return ProbeSlots<Slot>::tagOf(hash); }
    std::size_t freeSlot(std::uint32_t tag) const {
        std::size_t i = m_slots.home(tag);
        while (m_slots[i].size != kEmpty)
            i = m_slots.next(i);
        return i;
    }
    static bool holds(const Slot& s, std::string_view text) {
        if (s.size != kLong)
            return s.size == text.size() && sameBytes(s.bytes, text.data(), text.size());
        return s.longSize() == text.size() && sameBytes(s.longData(), text.data(), text.size());
    }
    void place(std::size_t i, std::uint32_t tag, std::string_view text, std::uint32_t position,
               std::uint32_t repeats) {
        m_used.push_back(static_cast<std::uint32_t>(i)); // first: it may fail
        Slot& s = m_slots[i];
        s.tag = tag;
        s.position = position;
        s.repeats = repeats;
        if (!text.empty() && text.size() <= kInline) {
            s.size = static_cast<std::uint8_t>(text.size());
            std::memcpy(s.bytes, text.data(), text.size());
        } else {
            s.size = kLong;
            const char* data = text.data();
            const auto n = static_cast<std::uint32_t>(text.size());
            std::memcpy(s.bytes, &data, sizeof data);
            std::memcpy(s.bytes + sizeof data, &n, sizeof n);
        }
    }
    void countRepeats(std::size_t i, std::uint64_t count, FindCounts& spill) {
        Slot& s = m_slots[i];
        if (count == 0)
            return;
        if (s.repeats == 0)
            m_repeated.push_back(static_cast<std::uint32_t>(i));
        if (count <= std::numeric_limits<std::uint32_t>::max() - s.repeats) {
            s.repeats += static_cast<std::uint32_t>(count);
            return;
        }
        spill.addRepeats(s.position, s.repeats + count);
        s.repeats = 0;
    }

    // False when stop was set part-way (see add).
    bool grow(const std::atomic<bool>* stop = nullptr);

    ProbeSlots<Slot> m_slots;
    std::vector<std::uint32_t> m_used; // the filled slots
    // The slots whose repeats may not be zero: handing the repeats on visits
    // only these, so a file of millions of distinct finds hands on at once.
    std::vector<std::uint32_t> m_repeated;
    bool m_partial = false;
};

extern template class FindTable<32>;
extern template class FindTable<64>;

} // namespace kel
