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
    m_index.emplace(ShortKey(m_items.back()), static_cast<std::uint32_t>(m_items.size() - 1));
}

std::optional<std::size_t> IndexedList::find(std::string_view text) const {
    const auto it = m_index.find(text);
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

std::size_t IndexedList::appendAllUnique(const FindList& finds,
                                         std::vector<std::uint32_t>* positions) {
    // Look-ups are bound by memory latency: prefetch a group, then look up
    // with the hash the worker computed.
    constexpr std::size_t kGroup = 16;
    const auto& items = finds.items();
    std::size_t repeats = 0;
    const bool prefetch = m_index.capacity() >= kPrefetchFromCapacity;
    if (positions != nullptr)
        positions->resize(items.size());
    for (std::size_t begin = 0; begin < items.size(); begin += kGroup) {
        const std::size_t end = std::min(items.size(), begin + kGroup);
        for (std::size_t i = begin; prefetch && i < end; ++i)
            m_index.prefetch(items[i].text);
        for (std::size_t i = begin; i < end; ++i) {
            std::uint32_t at = 0;
            if (const auto it = m_index.find(items[i].text, items[i].hash); it != m_index.end()) {
                ++repeats;
                at = it->second;
            } else {
                at = static_cast<std::uint32_t>(m_items.size());
                append(std::string(items[i].text));
            }
            if (positions != nullptr)
                (*positions)[i] = at;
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

std::vector<std::uint32_t> IndexedList::sortIgnoringCase() {
    std::vector<std::uint32_t> order(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t left, std::uint32_t right) {
        const std::string& a = m_items[left];
        const std::string& b = m_items[right];
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(AddressChars::lower(x)) <
                   static_cast<unsigned char>(AddressChars::lower(y));
        });
    });
    permute(order);
    rebuildIndex();
    return order;
}

// Moves entry order[i] to position i, cycle by cycle, without a second list.
void IndexedList::permute(const std::vector<std::uint32_t>& order) {
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        std::string first = std::move(m_items[start]);
        std::size_t to = start;
        while (order[to] != start) {
            m_items[to] = std::move(m_items[order[to]]);
            placed[to] = true;
            to = order[to];
        }
        m_items[to] = std::move(first);
        placed[to] = true;
    }
}

void IndexedList::rebuildIndex() {
    m_index.clear();
    m_index.reserve(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_index.emplace(ShortKey(m_items[i]), static_cast<std::uint32_t>(i));
}

} // namespace kel
