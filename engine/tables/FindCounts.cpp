// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindCounts.h"

#include <algorithm>

namespace kel {

void FindCounts::grow(std::uint32_t position) {
    // At least doubles and always reaches position; new counts start at zero.
    m_extra.resize(std::max<std::size_t>(std::size_t{position} + 1, 2 * m_extra.size()));
}

} // namespace kel
