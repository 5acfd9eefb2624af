#pragma once

#include "sift/EntryList.h"

#include <string>
#include <vector>

namespace kel::test {

inline std::vector<std::string> rows(const EntryList& list, std::size_t count) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(list[i]);
    return result;
}

inline std::vector<std::string> rows(const EntryList& list) {
    return rows(list, list.size());
}

} // namespace kel::test
