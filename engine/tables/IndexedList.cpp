// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/IndexedList.h"

#include "base/AddressChars.h"

#include <algorithm>

namespace kel {

IndexedList::IndexedList() : m_items(std::make_unique<std::deque<std::string>>()) {}

IndexedList::IndexedList(const IndexedList& other)
    : m_items(std::make_unique<std::deque<std::string>>(*other.m_items)), m_index(other.m_index) {}

IndexedList::IndexedList(IndexedList&& other) noexcept
    : m_items(std::move(other.m_items)), m_index(std::move(other.m_index)) {
    other.m_items = std::make_unique<std::deque<std::string>>();
    other.m_index.clear();
}

IndexedList& IndexedList::operator=(const IndexedList& other) {
    if (this != &other) {
        *m_items = *other.m_items;
        m_index = other.m_index;
    }
    return *this;
}

IndexedList& IndexedList::operator=(IndexedList&& other) noexcept {
    if (this != &other) {
        std::swap(m_items, other.m_items);
        std::swap(m_index, other.m_index);
        other.clear();
    }
    return *this;
}

IndexedList::~IndexedList() = default;

void IndexedList::append(std::string text) {
    const std::size_t hash = FindList::hashOf(text);
    m_items->push_back(std::move(text));
    const auto position = static_cast<std::uint32_t>(m_items->size() - 1);
    m_index.insert(m_items->back(), hash, textAt(), [position] { return position; });
}

template <typename Finds>
std::size_t IndexedList::appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                                     Positions* positions) {
    // Look-ups wait on memory: a find's slot is prefetched kAhead finds
    // before it is looked up, the entry that slot names (when its hash bits
    // agree) two thirds of the way, and that entry's bytes a third.
    constexpr std::size_t kAhead = 24;
    constexpr std::size_t kGroup = 64;
    const auto& items = finds.items();
    const TextAt text = textAt();
    std::size_t repeats = 0;
    to = std::min(to, items.size());
    if (positions != nullptr)
        positions->resize(to > from ? to - from : 0);
    const auto entryAhead = [&](std::size_t i) -> const std::string* {
        const std::uint32_t position = m_index.likelyPosition(items[i].hash);
        return position == PositionIndex::kNone ? nullptr : &(*m_items)[position];
    };
    for (std::size_t begin = from; begin < to; begin += kGroup) {
        const std::size_t end = std::min(to, begin + kGroup);
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < to)
                m_index.prefetchSlot(items[i + kAhead].hash);
            if (i + kAhead * 2 / 3 < to)
                if (const std::string* entry = entryAhead(i + kAhead * 2 / 3))
                    __builtin_prefetch(entry);
            if (i + kAhead / 3 < to)
                if (const std::string* entry = entryAhead(i + kAhead / 3))
                    __builtin_prefetch(entry->data());
            const auto next = static_cast<std::uint32_t>(m_items->size());
            std::uint32_t position = m_index.insert(items[i].text, items[i].hash, text, [&] {
                m_items->emplace_back(items[i].text);
                return next;
            });
            if (position == PositionIndex::kNone)
                position = next;
            else
                ++repeats;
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
    m_items->clear();
}

void IndexedList::removeAt(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (std::size_t pos : positions)
        if (pos < m_items->size())
            m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(pos));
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

IndexedList::Positions IndexedList::sortIgnoringCase() {
    const std::deque<std::string>& items = *m_items;
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t pos;
    };
    std::vector<Keyed> keyed(items.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        keyed[i] = {caselessPrefix(items[i]), static_cast<std::uint32_t>(i)};
    // Equal texts keep their order: the position decides last.
    std::sort(keyed.begin(), keyed.end(), [&items](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = compareIgnoringCase(items[a.pos], items[b.pos]);
        return order != 0 ? order < 0 : a.pos < b.pos;
    });
    Positions order(keyed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = keyed[i].pos;
    keyed = {};
    permute(order);
    // The index keeps its slots and hashes; only the positions move.
    Positions newPosition(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newPosition[order[i]] = static_cast<std::uint32_t>(i);
    m_index.renumber([&](std::uint32_t position) { return newPosition[position]; });
    return order;
}

// Moves entry order[i] to position i, cycle by cycle, without a second list.
void IndexedList::permute(const Positions& order) {
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        std::string first = std::move((*m_items)[start]);
        std::size_t to = start;
        while (order[to] != start) {
            (*m_items)[to] = std::move((*m_items)[order[to]]);
            placed[to] = true;
            to = order[to];
        }
        (*m_items)[to] = std::move(first);
        placed[to] = true;
    }
}

void IndexedList::rebuildIndex() {
    m_index.clear();
    m_index.reserve(m_items->size());
    for (std::size_t i = 0; i < m_items->size(); ++i) {
        const std::string& text = (*m_items)[i];
        m_index.insert(text, FindList::hashOf(text), textAt(),
                       [i] { return static_cast<std::uint32_t>(i); });
    }
}

} // namespace kel
