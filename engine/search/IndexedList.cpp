/*
 * Keeps strings in a heap-held deque alongside a hash set of slots. Each slot holds a string's
 * position and a 32-bit hash and compares text through a pointer to that deque. Appends add a slot
 * per new string. A removal rebuilds the whole index, and a sort moves strings in place and
 * renumbers the slots without rehashing. Copying rebuilds the index for the copied strings, while
 * moving hands over the deque and the index together, so the index's pointer stays valid.
 */
#include "search/IndexedList.h"

#include <algorithm>

#include "search/AddressChars.h"

namespace kel {

// m_items is declared before m_index, so it is set first and makeIndex binds the index to this
// deque.
IndexedList::IndexedList() : m_items(std::make_unique<std::deque<std::string>>()), m_index(makeIndex()) {}

IndexedList::IndexedList(const IndexedList& other)
    : m_items(std::make_unique<std::deque<std::string>>(*other.m_items)), m_index(makeIndex()) {
    // The copied deque is a different object, so the index is built afresh to point at it.
    rebuildIndex();
}

IndexedList::IndexedList(IndexedList&& other) noexcept
    : m_items(std::move(other.m_items)), m_index(std::move(other.m_index)) {
    // The moved-from list gets a fresh deque with an index bound to it, so it stays usable as an
    // empty list.
    other.m_items = std::make_unique<std::deque<std::string>>();
    other.m_index = other.makeIndex();
}

IndexedList& IndexedList::operator=(const IndexedList& other) {
    if (this != &other) {
        *m_items = *other.m_items;
        // The deque object stays the same, but its strings changed, so every position and hash is
        // recomputed.
        rebuildIndex();
    }
    return *this;
}

IndexedList& IndexedList::operator=(IndexedList&& other) noexcept {
    if (this != &other) {
        // Swapping both members keeps each index paired with the deque its pointer names.
        std::swap(m_items, other.m_items);
        std::swap(m_index, other.m_index);
        other.clear();
    }
    return *this;
}

IndexedList::~IndexedList() = default;

IndexedList::Index IndexedList::makeIndex() const {
    return Index(0, SlotHash{}, SlotEq{m_items.get()});
}

void IndexedList::append(std::string text) {
    const std::size_t hash = FindList::hashOf(text);
    m_items->push_back(std::move(text));
    // The hash is cut to 32 bits, as SlotHash does for a HashedText, so later look-ups by text
    // land on this slot.
    m_index.insert(Slot{static_cast<std::uint32_t>(m_items->size() - 1), static_cast<std::uint32_t>(hash)});
}

template <typename Finds>
std::size_t IndexedList::appendFinds(Finds& finds, bool release, std::size_t from, std::size_t to,
                                     Positions* positions) {
    // Look-ups are bound by memory latency: prefetch a group, then look up
    // with the hash the worker computed.
    constexpr std::size_t kGroup = 16;
    const auto& items = finds.items();
    std::size_t repeats = 0;
    const bool prefetch = m_index.capacity() >= kPrefetchFromCapacity;
    to = std::min(to, items.size());
    if (positions != nullptr)
        positions->resize(to > from ? to - from : 0);
    for (std::size_t begin = from; begin < to; begin += kGroup) {
        const std::size_t end = std::min(to, begin + kGroup);
        for (std::size_t i = begin; prefetch && i < end; ++i)
            m_index.prefetch(HashedText{items[i].text, items[i].hash});
        for (std::size_t i = begin; i < end; ++i) {
            bool added = false;
            // The string is appended only when no equal text is indexed, so the new slot's pos is
            // the deque's last index. For example, finds a, b, a into an empty list add a at 0 and
            // b at 1, return 1 repeat, and give positions 0, 1, 0.
            const auto it = m_index.lazy_emplace(HashedText{items[i].text, items[i].hash}, [&](const auto& construct) {
                m_items->emplace_back(items[i].text);
                construct(Slot{static_cast<std::uint32_t>(m_items->size() - 1),
                               static_cast<std::uint32_t>(items[i].hash)});
                added = true;
            });
            if (!added)
                ++repeats;
            if (positions != nullptr)
                (*positions)[i - from] = it->pos;
        }
        // Release happens after the whole group has been copied into the deque, so no viewed text
        // is freed before use.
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
    // absl grows a table past seven eighths of its slots.
    const std::size_t wanted = m_index.size() + more;
    // For example, with capacity 1023 the limit is 127 * 7 = 889. Size 800 plus 100 more exceeds
    // it, so the index reserves 900 at once.
    if (wanted > m_index.capacity() / 8 * 7)
        m_index.reserve(wanted);
}

void IndexedList::clear() {
    m_index.clear();
    m_items->clear();
}

void IndexedList::removeAt(std::vector<std::size_t> positions) {
    // Descending order means each erase shifts only entries already handled. Out-of-range
    // positions are skipped.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (std::size_t pos : positions)
        if (pos < m_items->size())
            m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(pos));
    // Every later position shifted, so slots cannot be patched and the index is rebuilt.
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
    // When the common part matches, the shorter text sorts first.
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
        // Only equal prefixes reach the full comparison.
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = compareIgnoringCase(items[a.pos], items[b.pos]);
        return order != 0 ? order < 0 : a.pos < b.pos;
    });
    Positions order(keyed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = keyed[i].pos;
    // The keys are freed before permute so they are not held alongside the moved strings.
    keyed = {};
    permute(order);
    // The index keeps its slots and hashes; only the positions move.
    Positions newPosition(order.size());
    // newPosition inverts order. For order 2, 0, 1, old 2 goes to 0, old 0 to 1, and old 1 to 2.
    for (std::size_t i = 0; i < order.size(); ++i)
        newPosition[order[i]] = static_cast<std::uint32_t>(i);
    // pos is mutable and not hashed, so slots can be edited in place. This must follow permute,
    // since SlotEq reads the deque.
    for (const Slot& slot : m_index)
        slot.pos = newPosition[slot.pos];
    return order;
}

// Moves entry order[i] to position i, cycle by cycle, without a second list.
void IndexedList::permute(const Positions& order) {
    std::vector<bool> placed(order.size());
    // For order 2, 0, 1, start 0 saves old 0, fills 0 from 2, fills 2 from 1, and closes the cycle
    // by putting old 0 at 1.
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
    // A fresh index is bound to the current deque. Positions are inserted in rising order, so with
    // duplicates the slot kept is the first one, as firstPositionOf expects.
    m_index = makeIndex();
    m_index.reserve(m_items->size());
    for (std::size_t i = 0; i < m_items->size(); ++i)
        m_index.insert(Slot{static_cast<std::uint32_t>(i),
                            static_cast<std::uint32_t>(FindList::hashOf((*m_items)[i]))});
}

} // namespace kel
