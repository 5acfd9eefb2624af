#pragma once

#include "text/IoStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kel {

// The folder of local copies of cached files. Opening it removes the copies
// an earlier listing left and locks it against a second listing running at
// the same time; each copy appears complete or not at all.
class LocalCopies {
public:
    LocalCopies() = default;
    ~LocalCopies();
    LocalCopies(const LocalCopies&) = delete;
    LocalCopies& operator=(const LocalCopies&) = delete;

    // Creates the folder when needed (a symbolic link in its place is
    // replaced by a real folder) and empties it of files.
    IoStatus open(const std::string& folder);
    // Stores the bytes under a fresh name made from `name`; the new file's
    // path, or nothing when it could not be written.
    std::optional<std::string> add(std::string_view name, std::string_view bytes);

    // "index.htm", 2 -> "index[2].htm"
    static std::string copyName(std::string_view name, std::uint64_t number);

private:
    bool nameIsFree(const std::string& name) const;

    int m_dirFd = -1;
    std::string m_folder;
    std::unordered_set<std::string> m_used;
    std::unordered_map<std::string, std::uint64_t> m_lastNumber;
    std::uint64_t m_tempCounter = 0;
};

} // namespace kel
