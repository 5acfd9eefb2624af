// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/SearchState.h"

namespace kel {

SearchState SearchState::initial() {
    SearchState state;
    state.queue.emplace_back(kInternetCacheEntry);
    return state;
}

void SearchState::sortResults() {
    // sortIgnoringCase returns each entry's former position in the new order, which is the order
    // reorder takes, so the sources stay beside their results.
    sources.reorder(results.sortIgnoringCase());
}

void SearchState::clearResults() {
    results.clear();
    sources.clear();
}

void SearchState::removeResults(const std::vector<std::size_t>& positions) {
    // Both lists take the same positions, keeping their indexes aligned.
    results.removeAt(positions);
    sources.removeAt(positions);
}

EntryKind entryKind(std::string_view entry) {
    if (entry == kInternetCacheEntry)
        return EntryKind::InternetCache;
    // A trailing '/' marks a folder entry.
    return entry.ends_with('/') ? EntryKind::Folder : EntryKind::File;
}

bool isCacheCopy(std::string_view path) {
    constexpr std::string_view kCopyFolder = "/Kelvane/inetcache/";
    const auto at = path.rfind(kCopyFolder);
    // The copy must lie directly in that folder: "/x/Kelvane/inetcache/a.htm" counts,
    // "/x/Kelvane/inetcache/sub/a.htm" does not.
    return at != std::string_view::npos &&
           path.find('/', at + kCopyFolder.size()) == std::string_view::npos;
}

} // namespace kel
