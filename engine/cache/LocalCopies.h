// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kel {

// The folder of local copies of cached files, locked against a second
// listing running at the same time. A copy is named after its entry and
// body ("index[<16 hex digits>].htm"), so it keeps its path while its entry
// is unchanged and a new or changed entry gets a path never given before.
// Each copy appears complete or not at all.
class LocalCopies {
public:
    LocalCopies() = default;
    ~LocalCopies();
    LocalCopies(const LocalCopies&) = delete;
    LocalCopies& operator=(const LocalCopies&) = delete;

    // Creates the folder when needed (a symbolic link in its place is
    // replaced by a real folder) and locks it.
    IoStatus open(const std::string& folder);
    // Stores the bytes of the entry `entryId` under a name made from `name`;
    // the copy's path, or nothing when it could not be written or the same
    // copy was given already.
    std::optional<std::string> add(std::string_view name, std::string_view entryId,
                                   std::string_view bytes);
    // Removes every file of the folder that this listing did not give and
    // that `keep` (full paths, e.g. copies a search still has queued) does
    // not name. Folders are left alone.
    void removeOthers(const std::vector<std::string>& keep);

    // "index.htm", "0a1b" -> "index[0a1b].htm"
    static std::string copyName(std::string_view name, std::string_view tag);
    // The tag of an entry's copy: 16 hex digits of a hash of its id and body.
    static std::string copyTag(std::string_view entryId, std::string_view bytes);

private:
    bool holdsCopy(const std::string& name, std::size_t size) const;
    bool write(const std::string& name, std::string_view bytes);

    int m_dirFd = -1;
    std::string m_folder;
    std::unordered_set<std::string> m_given;
    std::uint64_t m_tempCounter = 0;
};

} // namespace kel
