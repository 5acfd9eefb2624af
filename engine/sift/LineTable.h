// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ProbeSlots.h"
#include "base/SameBytes.h"
#include "sift/HashedLine.h"
#include "sift/LineKeys.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kel {

// A set of lines kept elsewhere (views that never move), for the list
// engines. A slot is 16 bytes (the line's address, its length, 32 bits of
// its hash), so a block of look-ups can prefetch each line's slot and then,
// once the slot is in, the line's own bytes: neither read then waits on
// memory. Linear probing (ProbeSlots); at most three quarters full. Lines
// are equal by their bytes, or, with foldCase, by their bytes with ASCII
// letters in either case (their hashes must then agree too).
class LineTable {
public:
    explicit LineTable(bool foldCase = false) : m_foldCase(foldCase) {}

    // Where a line would go; see prefetchSlot and prefetchLine. Both must be
    // inlined where they are called: GCC takes a function that only
    // prefetches for one without effect and drops the calls to it. A
    // look-up reads on past its home slot about as often as not, and then
    // often into the next cache line: the slot kPrefetchSlots on is fetched
    // too (mostly in the same line, where that costs next to nothing).
    [[gnu::always_inline]] void prefetchSlot(const HashedLine& line) const {
        if (m_slots.capacity() == 0)
            return;
        const std::size_t home = m_slots.home(tagOf(line.hash));
        __builtin_prefetch(&m_slots[home]);
        __builtin_prefetch(&m_slots[(home + kPrefetchSlots) & (m_slots.capacity() - 1)]);
    }
    // Once the slots are in: the bytes of the first line among them that
    // may match, its first and last byte (a line may cross a cache line).
    [[gnu::always_inline]] void prefetchLine(const HashedLine& line) const {
        if (m_slots.capacity() == 0)
            return;
        const std::uint32_t tag = tagOf(line.hash);
        std::size_t i = m_slots.home(tag);
        for (std::size_t n = 0; n <= kPrefetchSlots; ++n, i = m_slots.next(i)) {
            const Slot& s = m_slots[i];
            if (s.data == nullptr)
                return;
            if (s.tag == tag && s.size == line.text.size()) {
                __builtin_prefetch(s.data);
                __builtin_prefetch(s.data + s.size - (s.size != 0));
                return;
            }
        }
    }

    bool contains(const HashedLine& line) const {
        if (m_slots.capacity() == 0)
            return false;
        const std::uint32_t tag = tagOf(line.hash);
        for (std::size_t i = m_slots.home(tag);; i = m_slots.next(i)) {
            const Slot& s = m_slots[i];
            if (s.data == nullptr)
                return false;
            if (matches(s, tag, line.text))
                return true;
        }
    }

    // Inserts the line unless an equal one is there; store(text) gives the
    // view to keep (called only when inserting). Tells whether it inserted.
    template <typename Store> bool insert(const HashedLine& line, Store&& store) {
        if ((m_size + 1) * 4 > m_slots.capacity() * 3)
            grow();
        const std::uint32_t tag = tagOf(line.hash);
        std::size_t i = m_slots.home(tag);
        for (;; i = m_slots.next(i)) {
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
        while (lines * 4 > m_slots.capacity() * 3)
            grow();
    }
    std::size_t size() const { return m_size; }
    void clear() {
        m_slots = ProbeSlots<Slot>();
        m_size = 0;
    }

private:
    static constexpr std::size_t kPrefetchSlots = 3;

    struct Slot {
        const char* data; // nullptr: empty
        std::uint32_t size;
        std::uint32_t tag;
    };

    static std::uint32_t tagOf(std::size_t hash) { return ProbeSlots<Slot>::tagOf(hash); }
    // An empty line still needs an address other than nullptr.
    static const char* nonNull(const char* p) { return p != nullptr ? p : ""; }
    bool matches(const Slot& s, std::uint32_t tag, std::string_view text) const {
        return s.tag == tag && s.size == text.size() &&
               (m_foldCase ? sameIgnoringAsciiCase(s.data, text.data(), text.size())
                           : sameBytes(s.data, text.data(), text.size()));
    }

    // Moves the lines to a table twice as large (see ProbeSlots::regrow).
    void grow() {
        m_slots.regrow(m_slots.capacity() == 0 ? 1024 : m_slots.capacity() * 2, [&](const Slot& s) {
            if (s.data == nullptr)
                return;
            std::size_t i = m_slots.home(s.tag);
            while (m_slots[i].data != nullptr)
                i = m_slots.next(i);
            m_slots[i] = s;
        });
    }

    ProbeSlots<Slot> m_slots;
    std::size_t m_size = 0;
    bool m_foldCase = false;
};

} // namespace kel
