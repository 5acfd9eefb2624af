#include "sift/EntryList.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <utility>

namespace kel {

namespace {

constexpr std::size_t capacityOf(std::size_t segment, std::size_t first) {
    return segment == 0 ? first : first << (segment - 1);
}

} // namespace

EntryList::~EntryList() {
    std::size_t left = size();
    for (std::size_t k = 0; k < kSegments && m_segments[k] != nullptr; ++k) {
        const std::size_t used = std::min(left, capacityOf(k, kFirst));
        std::destroy_n(m_segments[k], used);
        left -= used;
        ::operator delete(m_segments[k]);
    }
}

const std::string& EntryList::operator[](std::size_t i) const {
    const std::size_t high = i >> kFirstBits;
    if (high == 0)
        return m_segments[0][i];
    const auto k = static_cast<std::size_t>(std::bit_width(high));
    return m_segments[k][i - capacityOf(k, kFirst)];
}

const std::string& EntryList::append(std::string_view text) {
    const std::size_t i = m_size.load(std::memory_order_relaxed);
    const std::size_t high = i >> kFirstBits;
    const std::size_t k = high == 0 ? 0 : static_cast<std::size_t>(std::bit_width(high));
    const std::size_t offset = i - (k == 0 ? 0 : capacityOf(k, kFirst));
    // Raw storage: pages of a large segment are only touched as it fills.
    if (m_segments[k] == nullptr)
        m_segments[k] =
            static_cast<std::string*>(::operator new(capacityOf(k, kFirst) * sizeof(std::string)));
    std::string* slot = std::construct_at(m_segments[k] + offset, text);
    m_size.store(i + 1, std::memory_order_release);
    return *slot;
}

} // namespace kel
