// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/IndexedList.h"
#include "tables/ResultSources.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The queue entry that stands for the browsers' cached files.
inline constexpr std::string_view kInternetCacheEntry = "<< INTERNET TEMP FILES >>";
inline constexpr std::string_view kDefaultExtensions =
    "asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml";

// The option texts exactly as typed.
struct SearchOptions {
    std::string extensions{kDefaultExtensions};
    // keep-domains, remove-domains, keep-names, remove-names
    std::array<std::string, 4> filters;
    // Keep only addresses of a known top-level domain; not kept in the
    // settings file, whose format has no place for it.
    bool knownTopLevelDomains = false;
};

// Everything a search works on and the settings file keeps.
struct SearchState {
    SearchOptions options;
    std::deque<std::string> queue;
    IndexedList processed;
    IndexedList results;
    // Not kept in the settings file.
    ResultSources sources;
    std::string lastFolder;

    // The result list changes with its sources.
    void sortResults();
    void clearResults();
    // Positions in any order, no repeats.
    void removeResults(const std::vector<std::size_t>& positions);

    // What a first start shows: default options and the Internet cache
    // entry alone in the queue.
    static SearchState initial();
};

enum class EntryKind { InternetCache, Folder, File };
EntryKind entryKind(std::string_view entry);

// Whether the path is a local copy of a cached file (it lies in a folder
// ".../Kelvane/inetcache/"). Such a copy that is gone when its turn comes
// was never read: it counts as unreadable and is not recorded.
bool isCacheCopy(std::string_view path);

} // namespace kel
