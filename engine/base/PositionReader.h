// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

namespace kel {

// Reads a list in order through its operator[]: an iterator that is only a
// position, so it stays valid while the list grows or its storage moves.
template <typename List> class PositionReader {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = decltype(std::declval<const List&>()[std::size_t{}]);
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    PositionReader() = default;
    PositionReader(const List* list, std::size_t at) : m_list(list), m_at(at) {}
    value_type operator*() const { return (*m_list)[m_at]; }
    PositionReader& operator++() {
        ++m_at;
        return *this;
    }
    PositionReader operator++(int) {
        PositionReader before = *this;
        ++m_at;
        return before;
    }
    bool operator==(const PositionReader& other) const { return m_at == other.m_at; }

private:
    const List* m_list = nullptr;
    std::size_t m_at = 0;
};

} // namespace kel
