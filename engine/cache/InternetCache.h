// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Where the browsers keep their caches and where the local copies go.
struct CacheLocations {
    std::string cacheHome;  // $XDG_CACHE_HOME, by default ~/.cache
    std::string copyFolder; // <cacheHome>/Kelvane/inetcache
    std::string configHome; // $XDG_CONFIG_HOME, by default ~/.config
    std::string home;       // $HOME, where snaps and Flatpaks keep theirs

    static CacheLocations fromEnvironment();
    // The cache home alone.
    static CacheLocations under(const std::string& cacheHome);
    static CacheLocations of(const std::string& home, const std::string& cacheHome,
                             const std::string& configHome);
};

// Local copies of the wanted files in the browsers' caches, for the
// extension list as typed. Stops between two entries when cancel is set;
// what was listed by then is returned. A copy named in stillQueued (a search
// has yet to read it) is never removed.
std::vector<std::string> listCachedFiles(std::string_view extensions,
                                         const std::atomic<bool>* cancel = nullptr,
                                         const std::vector<std::string>& stillQueued = {});

// The same for explicit locations: for every ordinary cache entry whose name
// hasWantedExtension accepts, makes a copy of its decoded body in the copy
// folder, named after the entry and body (an unchanged entry keeps its copy
// and path). A JSON or JavaScript body whose name the search would not read
// as a script (an API's .php) has its script escapes decoded in the copy. A listing that runs to
// the end then removes the copies it did not give, except those in stillQueued. The copies' paths,
// in cache order.
std::vector<std::string> listInternetCache(std::string_view extensions, const CacheLocations& where,
                                           const std::atomic<bool>* cancel = nullptr,
                                           const std::vector<std::string>& stillQueued = {});

} // namespace kel
