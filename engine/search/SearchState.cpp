/*
 * Builds the starting search state and sorts queue entries by kind.
 */
#include "search/SearchState.h"

namespace kel {

SearchState SearchState::initial() {
    SearchState state;
    state.queue.emplace_back(kInternetCacheEntry);
    return state;
}

EntryKind entryKind(std::string_view entry) {
    if (entry == kInternetCacheEntry)
        return EntryKind::InternetCache;
    // A trailing slash marks a folder.
    return entry.ends_with('/') ? EntryKind::Folder : EntryKind::File;
}

} // namespace kel
