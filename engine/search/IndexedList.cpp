#include "search/IndexedList.h"

#include <algorithm>

#include "search/AddressChars.h"

namespace kel {

// The index keeps short entries inside itself and long ones as views of the
// strings inside the deque: push_back never moves existing elements, so the
// views stay valid until entries are removed or reordered, which rebuild
// the index.

void IndexedList::append(std::string text) {
    m_items.push_back(std::move(text));
    m_index.insert(ShortKey(m_items.back()));
}

std::size_t IndexedList::appendAllUnique(const FindList& finds) {
    return appendAllUnique(finds, 0, finds.size());
}

std::size_t IndexedList::appendAllUnique(const FindList& finds, std::size_t from, std::size_t to) {
    // Look-ups are bound by memory latency: prefetch a group, then look up
    // with the hash the worker computed.
    constexpr std::size_t kGroup = 16;
    const auto& items = finds.items();
    std::size_t repeats = 0;
    const bool prefetch = m_index.capacity() >= kPrefetchFromCapacity;
    to = std::min(to, items.size());
    for (std::size_t begin = from; begin < to; begin += kGroup) {
        const std::size_t end = std::min(to, begin + kGroup);
        for (std::size_t i = begin; prefetch && i < end; ++i)
            m_index.prefetch(items[i].text);
        for (std::size_t i = begin; i < end; ++i) {
            if (m_index.find(items[i].text, items[i].hash) != m_index.end())
                ++repeats;
            else
                append(std::string(items[i].text));
        }
    }
    return repeats;
}

void IndexedList::clear() {
    m_index.clear();
    m_items.clear();
}

void IndexedList::removeAt(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (std::size_t pos : positions)
        if (pos < m_items.size())
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(pos));
    rebuildIndex();
}

void IndexedList::sortIgnoringCase() {
    std::stable_sort(m_items.begin(), m_items.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(AddressChars::lower(x)) <
                   static_cast<unsigned char>(AddressChars::lower(y));
        });
    });
    rebuildIndex();
}

void IndexedList::rebuildIndex() {
    m_index.clear();
    m_index.reserve(m_items.size());
    for (const std::string& item : m_items)
        m_index.insert(ShortKey(item));
}

} // namespace kel
