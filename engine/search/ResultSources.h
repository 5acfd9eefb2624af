#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Where each result was first found and how often, by position in the
// result list. Kept beside the list for the program run only: results
// restored from the settings file have no source.
class ResultSources {
public:
    struct Source {
        std::string_view firstFile;
        std::uint64_t count = 0;
    };

    static constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

    // Takes the finds of one file: positions in the result list and counts,
    // find by find, as the list's appendAllUnique gave them; results at or
    // after firstNew were new with this file.
    void record(const std::vector<std::uint32_t>& positions,
                const std::vector<std::uint64_t>& counts, std::size_t firstNew,
                std::string_view file);
    std::optional<Source> at(std::size_t position) const;

    // Follow the result list: a sort (its order of former positions) and a clear.
    void reorder(const std::vector<std::uint32_t>& order);
    void clear();

private:
    void padTo(std::size_t size);
    std::uint32_t fileIndexOf(std::string_view file);

    std::vector<std::string> m_files; // only files that brought a new result
    std::vector<std::uint32_t> m_firstFile;
    std::vector<std::uint64_t> m_count;
};

} // namespace kel
