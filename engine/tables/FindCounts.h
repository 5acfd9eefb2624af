// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace kel {

// How often each find of one file occurred, by its position in the file's
// finds. Nothing is kept until a find repeats, so a file of millions of
// distinct addresses costs nothing here; after that, a count per position
// up to the highest that repeated.
class FindCounts {
public:
    void addRepeats(std::uint32_t position, std::uint64_t more) {
        if (position >= m_extra.size())
            grow(position);
        m_extra[position] += more;
    }
    std::uint64_t of(std::size_t position) const {
        return position < m_extra.size() ? 1 + m_extra[position] : 1;
    }
    bool empty() const { return m_extra.empty(); }

private:
    void grow(std::uint32_t position);

    std::vector<std::uint64_t> m_extra;
};

} // namespace kel
