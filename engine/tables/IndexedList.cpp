// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/IndexedList.h"

#include "base/AddressChars.h"

#include <algorithm>
#include <utility>

namespace kel {

IndexedList& IndexedList::operator=(const IndexedList& other) {
    if (this != &other) {
        IndexedList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The list's old entries go with other and are freed here, at once.
IndexedList& IndexedList::operator=(IndexedList&& other) noexcept {
    if (this != &other) {
        std::swap(m_store, other.m_store);
        m_refs.swap(other.m_refs);
        std::swap(m_index, other.m_index);
        other.clear();
    }
    return *this;
}

void IndexedList::append(std::string_view text) {
    const auto position = static_cast<std::uint32_t>(m_refs.size());
    const EntryStore::Ref ref = m_store.add(text, position);
    m_refs.push_back(ref);
    m_index.insert(text, FindList::hashOf(text), textOf(), [ref] { return ref; });
}

template <typename Finds>
std::size_t IndexedList::appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                                     Positions* positions) {
    // Look-ups wait on memory: a find's slot is prefetched kAhead finds
    // before it is looked up, and the entry that slot names (when its hash
    // bits agree) half way. The first finds have none before them to hide
    // that wait: their slots are prefetched back to back, then their
    // entries, so that a small file's few finds wait for memory once, not
    // once or twice each.
    constexpr std::size_t kAhead = 24;
    constexpr std::size_t kGroup = 64;
    const auto& items = finds.items();
    const TextOf text = textOf();
    std::size_t repeats = 0;
    to = std::min(to, items.size());
    if (positions != nullptr)
        positions->resize(to > from ? to - from : 0);
    for (std::size_t i = from; i < std::min(to, from + kAhead); ++i)
        m_index.prefetchSlot(items[i].hash);
    for (std::size_t i = from; i < std::min(to, from + kAhead / 2); ++i)
        if (const EntryIndex::Ref ref = m_index.likelyRef(items[i].hash); ref != EntryIndex::kNone)
            m_store.prefetch(ref, items[i].text.size());
    for (std::size_t begin = from; begin < to; begin += kGroup) {
        const std::size_t end = std::min(to, begin + kGroup);
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < to)
                m_index.prefetchSlot(items[i + kAhead].hash);
            if (i + kAhead / 2 < to) {
                const FindList::Find find = items[i + kAhead / 2];
                if (const EntryIndex::Ref ahead = m_index.likelyRef(find.hash);
                    ahead != EntryIndex::kNone)
                    m_store.prefetch(ahead, find.text.size());
            }
            const auto next = static_cast<std::uint32_t>(m_refs.size());
            const EntryIndex::Ref known = m_index.insert(items[i].text, items[i].hash, text, [&] {
                const EntryStore::Ref ref = m_store.add(items[i].text, next);
                m_refs.push_back(ref);
                return ref;
            });
            std::uint32_t position = next;
            if (known != EntryIndex::kNone) {
                position = m_store.position(known);
                ++repeats;
            }
            if (positions != nullptr)
                (*positions)[i - from] = position;
        }
        if constexpr (!std::is_const_v<Finds>) {
            if (release)
                finds.releaseBefore(end);
        }
    }
    return repeats;
}

std::size_t IndexedList::appendAllUnique(const FindList& finds, Positions* positions) {
    return appendFinds(finds, false, 0, finds.size(), positions);
}

std::size_t IndexedList::appendAllUnique(FindList&& finds, Positions* positions) {
    return appendFinds(finds, true, 0, finds.size(), positions);
}

std::size_t IndexedList::appendAndRelease(FindList& finds, std::size_t begin, std::size_t end,
                                          Positions* positions) {
    return appendFinds(finds, true, begin, end, positions);
}

void IndexedList::reserveIndex(std::size_t more) {
    m_index.reserve(m_index.size() + more);
}

void IndexedList::clear() {
    m_index.clear();
    std::deque<EntryStore::Ref>().swap(m_refs);
    m_store.clear();
}

// The kept entries are copied into a store of their own, which gives the
// removed ones' bytes back.
void IndexedList::removeAt(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end());
    EntryStore kept;
    std::deque<EntryStore::Ref> refs;
    auto gone = positions.begin();
    for (std::size_t i = 0; i < m_refs.size(); ++i) {
        if (gone != positions.end() && *gone == i) {
            ++gone;
            continue;
        }
        refs.push_back(kept.add((*this)[i], static_cast<std::uint32_t>(refs.size())));
    }
    m_store = std::move(kept);
    m_refs.swap(refs);
    rebuildIndex();
}

namespace {

unsigned char lowerByte(char c) {
    return static_cast<unsigned char>(AddressChars::lower(c));
}

// The first eight bytes, lower-cased, as one number that orders as they
// do (shorter texts padded with zeros): most comparisons end there.
std::uint64_t caselessPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < text.size() ? lowerByte(text[i]) : 0U);
    return prefix;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (lowerByte(a[i]) != lowerByte(b[i]))
            return lowerByte(a[i]) < lowerByte(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// Only the references move, and each entry learns its new position; the
// bytes and the index stay where they are.
IndexedList::Positions IndexedList::sortIgnoringCase() {
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t pos;
    };
    std::vector<Keyed> keyed(m_refs.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        keyed[i] = {caselessPrefix((*this)[i]), static_cast<std::uint32_t>(i)};
    // Equal texts keep their order: the position decides last.
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = compareIgnoringCase((*this)[a.pos], (*this)[b.pos]);
        return order != 0 ? order < 0 : a.pos < b.pos;
    });
    Positions order(keyed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = keyed[i].pos;
    keyed = {};
    std::deque<EntryStore::Ref> sorted;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(m_refs[order[i]]);
        m_store.setPosition(sorted.back(), static_cast<std::uint32_t>(i));
    }
    m_refs.swap(sorted);
    return order;
}

void IndexedList::rebuildIndex() {
    m_index.clear();
    m_index.reserve(m_refs.size());
    for (const EntryStore::Ref ref : m_refs) {
        const std::string_view text = m_store.text(ref);
        m_index.insert(text, FindList::hashOf(text), textOf(), [ref] { return ref; });
    }
}

} // namespace kel
