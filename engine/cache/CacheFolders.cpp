// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheFolders.h"

#include "cache/ChromiumSimpleCache.h"
#include "cache/FirefoxCache2.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace kel {

namespace {

constexpr std::string_view kChromiumBrowsers[] = {
    "chromium", "google-chrome", "BraveSoftware/Brave-Browser", "microsoft-edge", "vivaldi"};
constexpr std::string_view kFirefoxProfiles = "mozilla/firefox";
// A snap's cache home is <home>/snap/<name>/common/.cache and its config home
// <home>/snap/<name>/common; a Flatpak's are <home>/.var/app/<id>/cache and
// <home>/.var/app/<id>/config.
constexpr std::string_view kSnaps[] = {"chromium", "brave", "vivaldi", "firefox"};
constexpr std::string_view kFlatpaks[] = {"org.chromium.Chromium", "com.google.Chrome",
                                          "com.brave.Browser",     "com.microsoft.Edge",
                                          "com.vivaldi.Vivaldi",   "org.mozilla.firefox"};

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names in a folder, sorted; none when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each real subfolder of root that holds the real folder path `inner`.
void addProfiles(const std::string& root, std::string_view inner, CacheFolder::Format format,
                 std::vector<CacheFolder>& out) {
    if (!isDirectory(root))
        return;
    for (const std::string& profile : namesIn(root)) {
        std::string path = root + "/" + profile;
        if (!isRealDirectory(path))
            continue;
        bool real = true;
        std::string_view rest = inner;
        while (real && !rest.empty()) {
            const std::size_t slash = rest.find('/');
            path += "/";
            path += rest.substr(0, slash);
            real = isRealDirectory(path);
            rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        }
        if (real)
            out.push_back({format, path});
    }
}

} // namespace

std::vector<CacheFolder> CacheFolders::find(const BrowserHomes& homes) {
    std::vector<CacheFolder> folders;
    const auto addPlace = [&folders](const std::string& root, bool firefox) {
        if (root.empty())
            return;
        for (std::string_view browser : kChromiumBrowsers)
            addProfiles(root + "/" + std::string(browser), "Cache/Cache_Data",
                        CacheFolder::Format::ChromiumSimple, folders);
        if (firefox)
            addProfiles(root + "/" + std::string(kFirefoxProfiles), "cache2/entries",
                        CacheFolder::Format::FirefoxCache2, folders);
    };
    addPlace(homes.cacheHome, true);
    addPlace(homes.configHome, false);
    if (!homes.home.empty()) {
        for (std::string_view snap : kSnaps) {
            const std::string common = homes.home + "/snap/" + std::string(snap) + "/common";
            addPlace(common + "/.cache", true);
            addPlace(common, false);
        }
        for (std::string_view app : kFlatpaks) {
            const std::string data = homes.home + "/.var/app/" + std::string(app);
            addPlace(data + "/cache", true);
            addPlace(data + "/config", false);
        }
    }
    // Homes that coincide (a cache home inside a snap) list a folder once.
    std::vector<CacheFolder> once;
    for (CacheFolder& f : folders)
        if (std::none_of(once.begin(), once.end(),
                         [&f](const CacheFolder& o) { return o.path == f.path; }))
            once.push_back(std::move(f));
    return once;
}

std::vector<std::string> CacheFolders::entryFiles(const CacheFolder& folder) {
    std::vector<std::string> files;
    for (const std::string& name : namesIn(folder.path)) {
        const bool entryName = folder.format == CacheFolder::Format::ChromiumSimple
                                   ? ChromiumSimpleCache::isEntryFileName(name)
                                   : FirefoxCache2::isEntryFileName(name);
        if (!entryName)
            continue;
        std::string path = folder.path + "/" + name;
        if (isRealFile(path))
            files.push_back(std::move(path));
    }
    return files;
}

} // namespace kel
