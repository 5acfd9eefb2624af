// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Where each result was first found and how often, by position in the
// result list: a 32-bit file index and a 64-bit count per result. Kept
// beside the list for the program run only: results restored from the
// settings file have no source.
class ResultSources {
public:
    struct Source {
        std::string_view firstFile;
        std::uint64_t count = 0;
    };

    static constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

    // Takes a part of one file's finds as the result list merged them:
    // where each find stands in the list and how often it occurred in the
    // file, find by find; results at or after firstNew were new with this
    // part.
    void record(const std::vector<std::uint32_t>& positions,
                const std::vector<std::uint64_t>& counts, std::size_t firstNew,
                std::string_view file);
    std::optional<Source> at(std::size_t position) const;

    // Follow the result list: a sort (its order of former positions), a
    // removal (positions in any order, no repeats) and a clear.
    void reorder(const std::vector<std::uint32_t>& order);
    void removeAt(std::vector<std::size_t> positions);
    void clear();

private:
    void padTo(std::size_t size);
    std::uint32_t fileIndexOf(std::string_view file);

    std::vector<std::string> m_files; // only files that brought a new result
    // Deques: growing by millions of results never copies what is there.
    std::deque<std::uint32_t> m_firstFile;
    std::deque<std::uint64_t> m_count;
};

} // namespace kel
