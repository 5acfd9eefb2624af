// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/EntryIndex.h"

#include <utility>

namespace kel {

EntryIndex::EntryIndex(const EntryIndex& other) : m_size(other.m_size) {
    if (other.m_slots.capacity() == 0)
        return;
    m_slots = ProbeSlots<Slot>(other.m_slots.capacity());
    // The new slots come zeroed: only the filled ones are written.
    for (std::size_t i = 0; i < other.m_slots.capacity(); ++i)
        if (other.m_slots[i].ref != kNone)
            m_slots[i] = other.m_slots[i];
}

// A moved-from index is empty: its slots' size goes with them.
EntryIndex::EntryIndex(EntryIndex&& other) noexcept
    : m_slots(std::exchange(other.m_slots, ProbeSlots<Slot>())),
      m_size(std::exchange(other.m_size, 0)) {}

EntryIndex& EntryIndex::operator=(EntryIndex&& other) noexcept {
    m_slots = std::exchange(other.m_slots, ProbeSlots<Slot>());
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

EntryIndex& EntryIndex::operator=(const EntryIndex& other) {
    if (this != &other) {
        EntryIndex copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The old slots are taken in their order: their new places then follow one
// another too.
void EntryIndex::grow(std::size_t count) {
    m_slots.regrow(count, [this](const Slot& s) {
        if (s.ref == kNone)
            return;
        std::size_t i = m_slots.home(s.tag);
        while (m_slots[i].ref != kNone)
            i = m_slots.next(i);
        m_slots[i] = s;
    });
}

void EntryIndex::reserve(std::size_t texts) {
    std::size_t count = m_slots.capacity() == 0 ? kFirstSlots : m_slots.capacity();
    while ((texts + 1) * 4 > count * 3)
        count *= 2;
    if (count > m_slots.capacity())
        grow(count);
}

void EntryIndex::clear() {
    m_slots = ProbeSlots<Slot>();
    m_size = 0;
}

} // namespace kel
