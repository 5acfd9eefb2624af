// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/EntryList.h"

#include <string>
#include <vector>

namespace kel::test {

// The first count rows of a list, or all of them.
std::vector<std::string> rows(const EntryList& list, std::size_t count);
inline std::vector<std::string> rows(const EntryList& list) {
    return rows(list, list.size());
}

} // namespace kel::test
