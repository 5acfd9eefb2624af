// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/InternetCache.h"

#include "base/AddressChars.h"
#include "base/FileExtension.h"
#include "cache/BodyDecoder.h"
#include "cache/CacheFolders.h"
#include "cache/CacheUrl.h"
#include "cache/ChromiumSimpleCache.h"
#include "cache/FirefoxCache2.h"
#include "cache/LocalCopies.h"
#include "cache/WantedExtension.h"
#include "decode/ScriptEscapes.h"
#include "decode/StringSink.h"
#include "text/InputFile.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace kel {

namespace {

// Bigger entry files are media, not pages; they are not read at all.
constexpr std::uint64_t kMaxEntryFileBytes = std::uint64_t{64} << 20;
constexpr std::size_t kMaxKeyBytes = std::size_t{4} << 20;

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Appends exactly n more bytes of the file to buf.
bool readExactly(InputFile& file, std::size_t n, std::string& buf) {
    const std::size_t start = buf.size();
    buf.resize(start + n);
    std::size_t got = 0;
    while (got < n) {
        const std::ptrdiff_t r = file.read(buf.data() + start + got, n - got);
        if (r <= 0)
            return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// The entry file's bytes, the size it had when opened; a file that changes
// size meanwhile (a browser still writing it) fails the format checks.
std::optional<std::string> readEntryFile(InputFile& file, std::string&& head) {
    const std::uint64_t size = file.sizeAtOpen();
    if (size < head.size() || size > kMaxEntryFileBytes)
        return std::nullopt;
    if (!readExactly(file, static_cast<std::size_t>(size) - head.size(), head))
        return std::nullopt;
    return std::move(head);
}

std::optional<CacheEntry> readChromiumEntry(const std::string& path, std::string_view extensions) {
    InputFile file;
    if (file.open(path) != InputFile::Open::Ok || file.sizeAtOpen() > kMaxEntryFileBytes)
        return std::nullopt;
    // The key comes first: unwanted entries are left after a short read.
    std::string bytes;
    if (!readExactly(file, ChromiumSimpleCache::kHeaderSize, bytes))
        return std::nullopt;
    const auto keyLength = ChromiumSimpleCache::keyLength(bytes);
    if (!keyLength || *keyLength > kMaxKeyBytes || *keyLength > file.sizeAtOpen() ||
        !readExactly(file, *keyLength, bytes))
        return std::nullopt;
    const std::string_view url = ChromiumSimpleCache::urlOfKey(
        std::string_view(bytes).substr(ChromiumSimpleCache::kHeaderSize));
    if (!CacheUrl::isWeb(url) || !hasWantedExtension(CacheUrl::fileName(url), extensions))
        return std::nullopt;
    const auto whole = readEntryFile(file, std::move(bytes));
    return whole ? ChromiumSimpleCache::parse(*whole) : std::nullopt;
}

std::optional<CacheEntry> readFirefoxEntry(const std::string& path) {
    InputFile file;
    if (file.open(path) != InputFile::Open::Ok)
        return std::nullopt;
    const auto whole = readEntryFile(file, {});
    return whole ? FirefoxCache2::parse(*whole) : std::nullopt;
}

// The media type of a Content-Type value: lower case, without parameters.
std::string mediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    for (char& c : type)
        c = AddressChars::lower(c);
    return type;
}

// What the search of the copy is to see: a script's text with its escapes
// decoded, unless the copy's name makes the search decode them itself.
std::string searchedText(std::string&& body, std::string_view contentType, std::string_view name) {
    using decode::ScriptEscapes;
    if (!ScriptEscapes::isScriptType(mediaType(contentType)) ||
        ScriptEscapes::isScriptExtension(lowerExtension(name)))
        return std::move(body);
    decode::StringSink out;
    ScriptEscapes escapes(ScriptEscapes::Scope::Whole, out);
    escapes.write(body);
    escapes.end();
    return std::move(out.collected);
}

// The local copy of the entry in the file at `path`, when it is a wanted
// ordinary one; the entry file's path identifies the entry in its name.
std::optional<std::string> copyEntry(const CacheFolder& folder, const std::string& path,
                                     std::string_view extensions, LocalCopies& copies) {
    const auto entry = folder.format == CacheFolder::Format::ChromiumSimple
                           ? readChromiumEntry(path, extensions)
                           : readFirefoxEntry(path);
    if (!entry || !entry->ordinary || !CacheUrl::isWeb(entry->url))
        return std::nullopt;
    const std::string name = CacheUrl::fileName(entry->url);
    if (!hasWantedExtension(name, extensions))
        return std::nullopt;
    auto body = BodyDecoder::decode(entry->body, entry->contentEncoding);
    if (!body)
        return std::nullopt;
    return copies.add(name, path, searchedText(std::move(*body), entry->contentType, name));
}

} // namespace

CacheLocations CacheLocations::under(const std::string& cacheHome) {
    return {
        cacheHome, cacheHome.empty() ? std::string() : cacheHome + "/Kelvane/inetcache", {}, {}};
}

CacheLocations CacheLocations::of(const std::string& home, const std::string& cacheHome,
                                  const std::string& configHome) {
    CacheLocations where = under(cacheHome);
    where.configHome = configHome;
    where.home = home;
    return where;
}

CacheLocations CacheLocations::fromEnvironment() {
    std::string home;
    if (const char* h = std::getenv("HOME"); isAbsolute(h))
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && isAbsolute(pw->pw_dir))
        home = pw->pw_dir;
    const auto xdg = [&home](const char* name, const char* fallback) {
        if (const char* value = std::getenv(name); isAbsolute(value))
            return std::string(value);
        return home.empty() ? std::string() : home + fallback;
    };
    return of(home, xdg("XDG_CACHE_HOME", "/.cache"), xdg("XDG_CONFIG_HOME", "/.config"));
}

std::vector<std::string> listInternetCache(std::string_view extensions, const CacheLocations& where,
                                           const std::atomic<bool>* cancel,
                                           const std::vector<std::string>& stillQueued) {
    std::vector<std::string> queued;
    LocalCopies copies;
    if (where.copyFolder.empty() || !copies.open(where.copyFolder))
        return queued;
    const auto folders = extensions.empty()
                             ? std::vector<CacheFolder>{}
                             : CacheFolders::find({where.cacheHome, where.configHome, where.home});
    for (const CacheFolder& folder : folders) {
        for (const std::string& path : CacheFolders::entryFiles(folder)) {
            if (cancel != nullptr && cancel->load())
                return queued; // the copies of the entries not reached stay
            if (auto copy = copyEntry(folder, path, extensions, copies))
                queued.push_back(std::move(*copy));
        }
    }
    copies.removeOthers(stillQueued);
    return queued;
}

std::vector<std::string> listCachedFiles(std::string_view extensions,
                                         const std::atomic<bool>* cancel,
                                         const std::vector<std::string>& stillQueued) {
    return listInternetCache(extensions, CacheLocations::fromEnvironment(), cancel, stillQueued);
}

} // namespace kel
