// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Encoders for stored bodies.
std::string gzipped(std::string_view data);
std::string zlibDeflated(std::string_view data);
std::string rawDeflated(std::string_view data);
std::string brotlied(std::string_view data);

// One Chromium simple-cache entry file ("<hash>_0").
struct ChromiumEntry {
    std::string url;
    std::string status = "HTTP/1.1 200 OK";
    Fields fields;
    std::string body;
    bool truncatedFlag = false; // the browser marks a body cut short
    bool keySha256 = true;
    bool bodyCrc = true;

    std::string key() const; // with the network isolation prefix
    std::string file() const;
};

// One Firefox cache2 entry file.
struct FirefoxEntry {
    std::string key; // e.g. "a,:http://site/page.html"
    std::string status = "HTTP/1.1 200 OK";
    Fields fields;
    std::string body;
    Fields extraElements;
    bool responseHead = true;
    std::uint32_t version = 4; // 3 and older end with the offset alone
    bool encrypted = false;    // only the flag; the bytes stay plain

    std::string file() const;
};

// A cache home ($XDG_CACHE_HOME) in a fresh temporary folder, removed again
// by the destructor.
class CacheHome {
public:
    CacheHome();
    ~CacheHome();
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

    const std::string& path() const { return m_path; }
    // <browser>/<profile>/Cache/Cache_Data, created
    std::string chromiumFolder(std::string_view browser, std::string_view profile) const;
    // mozilla/firefox/<profile>/cache2/entries, created
    std::string firefoxFolder(std::string_view profile) const;
    std::string copyFolder() const { return m_path + "/Kelvane/inetcache"; }

private:
    std::string m_path;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
std::string baseName(const std::string& path);
// The cached file's own name behind a copy's path: ".../index[<16 hex
// digits>].htm" -> "index.htm"; a name of any other shape comes back whole.
std::string cachedName(const std::string& path);
// "<16 hex digits>_0" for n; names sort in the order of n.
std::string chromiumFileName(unsigned n);
// 40 hex digits for n; names sort in the order of n.
std::string firefoxFileName(unsigned n);

} // namespace kel::test
