// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiftTestUtil.h"

namespace kel::test {

// Copies rows 0 to count - 1 into strings in order, so a count of zero gives an empty vector.
std::vector<std::string> rows(const EntryList& list, std::size_t count) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < count; ++i)
        result.emplace_back(list[i]);
    return result;
}

} // namespace kel::test
