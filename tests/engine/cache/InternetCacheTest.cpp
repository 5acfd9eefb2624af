// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/InternetCache.h"

#include "CacheFixtures.h"
#include "run/SearchRun.h"
#include "run/SearchSession.h"
#include "scan/FileScan.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel {
namespace {

namespace fs = std::filesystem;
using test::baseName;
using test::cachedName;
using test::ChromiumEntry;
using test::chromiumFileName;
using test::FirefoxEntry;
using test::firefoxFileName;
using test::readFile;
using test::writeFile;

// Default extension list for listings and searches. logo.gif is left out under this list.
constexpr const char* kExtensions = "htm,html,txt";

// Content-Length is the size of the body as stored, after any encoding, so these entries are
// ordinary unless a test changes them.
ChromiumEntry chromiumEntry(std::string url, std::string body, std::string encoding = {}) {
    ChromiumEntry e;
    e.url = std::move(url);
    e.fields = {{"Content-Type", "text/html"}, {"Cache-Control", "max-age=3600"}};
    if (!encoding.empty())
        e.fields.emplace_back("Content-Encoding", std::move(encoding));
    e.fields.emplace_back("Content-Length", std::to_string(body.size()));
    e.body = std::move(body);
    return e;
}

// The "a," anonymous tag comes before the ":" tag that carries the URL. No Content-Type is set.
FirefoxEntry firefoxEntry(std::string url, std::string body, std::string encoding = {}) {
    FirefoxEntry e;
    e.key = "a,:" + url;
    if (!encoding.empty())
        e.fields.emplace_back("Content-Encoding", std::move(encoding));
    e.fields.emplace_back("Content-Length", std::to_string(body.size()));
    e.body = std::move(body);
    return e;
}

// Reduces copy paths to the cached files' own names, so tests can compare listings without the
// tags.
std::vector<std::string> cachedNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& p : paths)
        names.push_back(cachedName(p));
    return names;
}

// Caches of two Chromium-family browsers and Firefox with one entry of each
// kind that matters.
class InternetCacheTest : public ::testing::Test {
protected:
    // Chromium Default holds entries 1 to 9. Only 1, 2, 3 and 9 should be listed: 4 is a gif, 5 a
    // redirect, 6 damaged, 7 cut, and 8 flagged truncated. The "index" file and the "_1" file are
    // not entry files. Chrome's profile adds one page. In Firefox, 1 and 2 are listed; 3 is
    // damaged, 4 has no response head, and 5's URL is not a web address.
    void SetUp() override {
        const std::string chromium = home.chromiumFolder("chromium", "Default");
        auto put = [&chromium](unsigned n, const ChromiumEntry& e) {
            writeFile(chromium + "/" + chromiumFileName(n), e.file());
        };
        put(1, chromiumEntry("http://site.example/contact.html", "Write to ann@site.example\n"));
        put(2, chromiumEntry("http://site.example/news.htm?day=1",
                             test::gzipped("News from bob@news.example\n"), "gzip"));
        put(3, chromiumEntry("https://site.example/about.htm",
                             test::brotlied("About: cy@about.example\n"), "br"));
        put(4, chromiumEntry("http://site.example/logo.gif", "GIF89a dee@gif.example"));
        ChromiumEntry redirect = chromiumEntry("http://site.example/old.html", "");
        redirect.status = "HTTP/1.1 301 Moved Permanently";
        put(5, redirect);
        std::string broken =
            chromiumEntry("http://site.example/broken.html", "Damaged eve@broken.example\n").file();
        // Flipping bits in the middle byte damages the entry, so it must not be listed.
        broken[broken.size() / 2] ^= 0x55;
        writeFile(chromium + "/" + chromiumFileName(6), broken);
        const std::string cut =
            chromiumEntry("http://site.example/cut.html", "Cut fay@cut.example\n").file();
        // Dropping the last 30 bytes cuts into the end of the file, so the cut entry is refused.
        writeFile(chromium + "/" + chromiumFileName(7), cut.substr(0, cut.size() - 30));
        ChromiumEntry partial =
            chromiumEntry("http://site.example/partial.html", "Partial gus@partial.example\n");
        partial.truncatedFlag = true;
        put(8, partial);
        put(9, chromiumEntry("https://site.example/docs/", "Docs hal@docs.example\n"));
        writeFile(chromium + "/index", "not an entry");
        // chromiumFileName(10) has 18 characters. Keeping 17 leaves the name ending in "_", and
        // appending "1" makes a "_1" name, which isEntryFileName rejects.
        writeFile(chromium + "/" + chromiumFileName(10).substr(0, 17) + "1",
                  "stream 2 file, not an entry");

        const std::string chrome = home.chromiumFolder("google-chrome", "Profile 1");
        writeFile(chrome + "/" + chromiumFileName(1),
                  chromiumEntry("http://other.example/", "Home ivy@other.example\n").file());

        const std::string firefox = home.firefoxFolder("k3x9.default-release");
        auto putFx = [&firefox](unsigned n, const FirefoxEntry& e) {
            writeFile(firefox + "/" + firefoxFileName(n), e.file());
        };
        putFx(1, firefoxEntry("http://fox.example/notes.txt", "Notes jan@fox.example\n"));
        putFx(2, firefoxEntry("http://fox.example/list.html",
                              test::gzipped("List kim@fox.example\n"), "gzip"));
        std::string damaged =
            firefoxEntry("http://fox.example/damaged.html", "Lee lee@fox.example\n").file();
        damaged[3] ^= 0x01;
        writeFile(firefox + "/" + firefoxFileName(3), damaged);
        FirefoxEntry headless = firefoxEntry("http://fox.example/headless.html", "mo@fox.example");
        headless.responseHead = false;
        putFx(4, headless);
        // Its URL begins "predictor-origin:", which is not a web address, so the entry is skipped.
        FirefoxEntry predictor = firefoxEntry("predictor-origin:http://fox.example/", "ned");
        putFx(5, predictor);
    }

    struct SearchOutcome {
        SearchState state;
        SearchCounters counters;
        std::vector<std::string> results;
    };

    // Searches the queue to its end, with the state's lists and this cache:
    // one entry at a time, or with threads > 0 reading ahead on them.
    SearchOutcome search(SearchState state, unsigned threads = 0) {
        // The extensions go into the options, from where the session passes them to the listing
        // lambda.
        state.options.extensions = kExtensions;
        // The session lists the cache through this lambda, aimed at the fixture's cache home. The
        // extensions, the cancel flag and kept are handed through unchanged.
        SearchSession session(std::move(state), {},
                              [this](auto extensions, auto cancel, auto& kept) {
                                  return listInternetCache(
                                      extensions, CacheLocations::under(home.path()), cancel, kept);
                              });
        EXPECT_EQ(session.start(), SearchSession::StartResult::Started);
        // With threads, SearchRun first works ahead with a stop flag that is never set. The step
        // loop then finishes whatever remains. Its 100-step bound turns a session that never ends
        // into a failed expectation rather than a hang.
        if (threads > 0) {
            const std::atomic<bool> stop{false};
            SearchRun(session, RunParams{threads, std::chrono::milliseconds(100)}).run(stop);
        }
        for (int step = 0; step < 100 && session.isRunning(); ++step)
            session.step();
        EXPECT_FALSE(session.isRunning());
        // Moved, not copied: a copied list's index would still point into this one.
        SearchOutcome outcome{std::move(session.state()), session.counters(), {}};
        // The results are copied out one by one by index into plain strings.
        for (std::size_t i = 0; i < outcome.state.results.size(); ++i)
            outcome.results.emplace_back(outcome.state.results[i]);
        return outcome;
    }

    // A fresh state with nothing but the given queue.
    SearchOutcome searchQueue(std::deque<std::string> queue, unsigned threads = 0) {
        SearchState state;
        state.queue = std::move(queue);
        return search(std::move(state), threads);
    }

    // Lists directly, with no session and no cancel flag.
    std::vector<std::string> list(std::string_view extensions = kExtensions) {
        return listInternetCache(extensions, CacheLocations::under(home.path()));
    }

    // Each test gets its own temporary cache home, which the destructor removes.
    test::CacheHome home;
};

// The order is Chromium Default in file-name order (1, 2, 3, 9), then Chrome's profile, then
// Firefox. The two index.html pages come from different entries and get different tags. Gzip and
// Brotli bodies are written decoded.
TEST_F(InternetCacheTest, QueuesDecodedCopiesOfTheWantedOrdinaryEntries) {
    const std::vector<std::string> queued = list();
    const std::vector<std::string> expected = {"contact.html", "news.htm",   "about.htm",
                                               "index.html",   "index.html", "notes.txt",
                                               "list.html"};
    EXPECT_EQ(cachedNames(queued), expected);
    EXPECT_NE(queued[3], queued[4]);
    const std::vector<std::string> contents = {
        "Write to ann@site.example\n", "News from bob@news.example\n", "About: cy@about.example\n",
        "Docs hal@docs.example\n",     "Home ivy@other.example\n",     "Notes jan@fox.example\n",
        "List kim@fox.example\n"};
    ASSERT_EQ(queued.size(), contents.size());
    for (std::size_t i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(queued[i], home.copyFolder() + "/" + baseName(queued[i]));
        EXPECT_EQ(readFile(queued[i]), contents[i]) << expected[i];
    }
    // Nothing else was written, not even a half-finished file.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.copyFolder()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(queued.size()));
}

// Extensions match without regard to case and must match whole: "htm" does not take contact.html.
// List items are not trimmed, so "htm, txt" yields only news.htm and about.htm.
TEST_F(InternetCacheTest, TheExtensionListDecides) {
    EXPECT_EQ(cachedNames(list("gif")), std::vector<std::string>{"logo.gif"});
    EXPECT_EQ(cachedNames(list("TXT")), std::vector<std::string>{"notes.txt"});
    EXPECT_TRUE(list("").empty());
    EXPECT_TRUE(list("htm, txt").size() == 2); // " txt" never matches
}

// A copy from an earlier listing and a leftover part file are deleted, but a folder is left alone.
// Because tags follow the entry and body, a second listing gives the same paths with the same
// contents.
TEST_F(InternetCacheTest, StaleCopiesGoAndTheListingIsStable) {
    writeFile(home.copyFolder() + "/old[1].htm", "from an earlier listing");
    writeFile(home.copyFolder() + "/.part-1-1", "left by a crash");
    fs::create_directories(home.copyFolder() + "/somebody's folder");

    const std::vector<std::string> first = list();
    std::vector<std::string> firstContents;
    for (const std::string& p : first)
        firstContents.push_back(readFile(p));
    EXPECT_FALSE(fs::exists(home.copyFolder() + "/old[1].htm"));
    EXPECT_FALSE(fs::exists(home.copyFolder() + "/.part-1-1"));
    EXPECT_TRUE(fs::is_directory(home.copyFolder() + "/somebody's folder"));

    const std::vector<std::string> second = list();
    EXPECT_EQ(second, first);
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(readFile(second[i]), firstContents[i]);

    // An empty extension list still clears the earlier copies.
    EXPECT_TRUE(list("").empty());
    EXPECT_FALSE(fs::exists(first.front()));
}

// A symlinked entry file, a FIFO and a folder all carry entry names, and none may be read. A FIFO
// opened for reading would wait for a writer.
TEST_F(InternetCacheTest, LinksAndSpecialFilesInCachesAreNotFollowed) {
    test::CacheHome elsewhere;
    const std::string outside = elsewhere.path() + "/" + chromiumFileName(1);
    writeFile(outside, chromiumEntry("http://evil.example/linked.html", "x@evil.example").file());
    const std::string chromium = home.chromiumFolder("chromium", "Default");
    fs::create_symlink(outside, chromium + "/" + chromiumFileName(0xaa));
    ASSERT_EQ(::mkfifo((chromium + "/" + chromiumFileName(0xbb)).c_str(), 0600), 0);
    fs::create_directories(chromium + "/" + chromiumFileName(0xcc));

    // A profile, and a cache folder, that are links to folders elsewhere.
    const std::string linkedProfile = elsewhere.chromiumFolder("b", "Linked");
    writeFile(linkedProfile + "/" + chromiumFileName(1),
              chromiumEntry("http://evil.example/profile.html", "y@evil.example").file());
    // A linked profile folder, and below it a linked Cache_Data folder, both reach the entry for
    // profile.html.
    fs::create_directory_symlink(elsewhere.path() + "/b/Linked", home.path() + "/chromium/Linked");
    fs::create_directories(home.path() + "/vivaldi/Default/Cache");
    fs::create_directory_symlink(linkedProfile, home.path() + "/vivaldi/Default/Cache/Cache_Data");

    for (const std::string& name : cachedNames(list()))
        EXPECT_EQ(name.find("linked"), std::string::npos) << name;
    const std::vector<std::string> all = cachedNames(list("html"));
    EXPECT_EQ(std::count(all.begin(), all.end(), "profile.html"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "linked.html"), 0);
    // The four html copies are contact.html, the two index.html pages and list.html. Nothing comes
    // through any of the links.
    EXPECT_EQ(all.size(), 4U);
}

// When the copy folder is a symlink, the listing replaces the link with a real folder and still
// writes all 7 copies. The file in the link's target stays untouched.
TEST_F(InternetCacheTest, ALinkInPlaceOfTheCopyFolderIsReplacedNotEmptied) {
    test::CacheHome elsewhere;
    writeFile(elsewhere.path() + "/keep.txt", "precious");
    fs::create_directories(home.path() + "/Kelvane");
    fs::create_directory_symlink(elsewhere.path(), home.copyFolder());

    EXPECT_EQ(list().size(), 7U);
    EXPECT_EQ(readFile(elsewhere.path() + "/keep.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(home.copyFolder()));
}

// A stop flag already set yields an empty listing. A flag that stays false yields the same listing
// as having no flag.
TEST_F(InternetCacheTest, AStoppedListingEndsAtOnce) {
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(listInternetCache(kExtensions, CacheLocations::under(home.path()), &stop).empty());
    const std::atomic<bool> go{false};
    EXPECT_EQ(listInternetCache(kExtensions, CacheLocations::under(home.path()), &go), list());
}

// An empty cache home, a cache home that does not exist and default locations all list nothing.
TEST(InternetCacheEmptyTest, MissingCachesQueueNothing) {
    test::CacheHome home;
    EXPECT_TRUE(listInternetCache(kExtensions, CacheLocations::under(home.path())).empty());
    EXPECT_TRUE(
        listInternetCache(kExtensions, CacheLocations::under(home.path() + "/none")).empty());
    EXPECT_TRUE(listInternetCache(kExtensions, CacheLocations{}).empty());
}

// The environment values are copied into strings before any setenv, because setenv may invalidate
// the pointers getenv returned.
TEST(CacheLocationsTest, FollowsXdgCacheHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = savedConfig ? savedConfig : "";
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string homeDir = savedHome ? savedHome : "";

    ::setenv("XDG_CACHE_HOME", "/data/cache", 1);
    EXPECT_EQ(CacheLocations::fromEnvironment().cacheHome, "/data/cache");
    EXPECT_EQ(CacheLocations::fromEnvironment().copyFolder, "/data/cache/Kelvane/inetcache");
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1); // not absolute: ignored
    ::setenv("HOME", "/home/pat", 1);
    // A relative XDG_CACHE_HOME is ignored, and the cache home falls back to HOME plus "/.cache".
    EXPECT_EQ(CacheLocations::fromEnvironment().cacheHome, "/home/pat/.cache");
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(CacheLocations::fromEnvironment().copyFolder, "/home/pat/.cache/Kelvane/inetcache");
    EXPECT_EQ(CacheLocations::fromEnvironment().home, "/home/pat");
    ::setenv("XDG_CONFIG_HOME", "/data/config", 1);
    // configHome follows the same rule: XDG_CONFIG_HOME if set, otherwise HOME plus "/.config".
    EXPECT_EQ(CacheLocations::fromEnvironment().configHome, "/data/config");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CacheLocations::fromEnvironment().configHome, "/home/pat/.config");

    // Each variable is restored, or unset if it had not been set, so later tests see the
    // environment as it was.
    savedXdg ? ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", homeDir.c_str(), 1) : ::unsetenv("HOME");
}

// Each place a browser keeps its cache, in the order they are listed: the
// cache home, Chromium-family profiles under the config home, then the
// snaps' and the Flatpaks' homes. Other snaps and apps are not looked at.
TEST(InternetCachePlacesTest, PackagedBrowsersAndProfileFoldersAreListed) {
    test::CacheHome temp;
    const std::string home = temp.path() + "/home";
    // Home, cache home and config home are given separately, so each search place can be checked
    // on its own.
    const CacheLocations where =
        CacheLocations::of(home, temp.path() + "/cache", temp.path() + "/config");
    // Chromium entries go under <profile>/Cache/Cache_Data and Firefox entries under
    // <profile>/cache2/entries, matching CacheHome's folders.
    const auto chromiumAt = [](const std::string& folder, const std::string& url,
                               const std::string& body) {
        writeFile(folder + "/Cache/Cache_Data/" + chromiumFileName(1),
                  chromiumEntry(url, body).file());
    };
    const auto firefoxAt = [](const std::string& folder, const std::string& url,
                              const std::string& body) {
        writeFile(folder + "/cache2/entries/" + firefoxFileName(1), firefoxEntry(url, body).file());
    };
    chromiumAt(temp.path() + "/cache/chromium/Default", "http://a.example/home.html", "ann");
    chromiumAt(temp.path() + "/config/google-chrome/Profile 1", "http://a.example/profile.html",
               "bob");
    chromiumAt(home + "/snap/chromium/common/.cache/chromium/Default", "http://a.example/snap.html",
               "cy");
    chromiumAt(home + "/snap/brave/common/BraveSoftware/Brave-Browser/Default",
               "http://a.example/snap-profile.html", "dee");
    firefoxAt(home + "/snap/firefox/common/.cache/mozilla/firefox/x.default",
              "http://a.example/snap-fox.html", "eve");
    chromiumAt(home + "/.var/app/com.microsoft.Edge/cache/microsoft-edge/Default",
               "http://a.example/flatpak.html", "fay");
    chromiumAt(home + "/.var/app/com.vivaldi.Vivaldi/config/vivaldi/Default",
               "http://a.example/flatpak-profile.html", "gus");
    firefoxAt(home + "/.var/app/org.mozilla.firefox/cache/mozilla/firefox/y.default",
              "http://a.example/flatpak-fox.html", "hal");
    // A snap and a Flatpak app that are not among the known browsers hold entries that must not be
    // listed.
    chromiumAt(home + "/snap/other/common/.cache/chromium/Default", "http://a.example/no1.html",
               "no");
    chromiumAt(home + "/.var/app/org.example.Other/cache/chromium/Default",
               "http://a.example/no2.html", "no");

    // The bodies are read in listing order, so the expected list also checks the order.
    std::vector<std::string> bodies;
    for (const std::string& path : listInternetCache(kExtensions, where))
        bodies.push_back(readFile(path));
    const std::vector<std::string> expected = {"ann", "bob", "cy",  "dee",
                                               "eve", "fay", "gus", "hal"};
    EXPECT_EQ(bodies, expected);

    // A cache home that is one of the packages' own lists its caches once.
    const CacheLocations inSnap =
        CacheLocations::of(home, home + "/snap/chromium/common/.cache", temp.path() + "/config");
    // With the Chromium snap's cache as the cache home, snap.html is listed first, as the cache
    // home's entry, and not again among the snaps. home.html drops out because the old cache home
    // is no longer searched.
    EXPECT_EQ(
        cachedNames(listInternetCache(kExtensions, inSnap)),
        (std::vector<std::string>{"snap.html", "profile.html", "snap-profile.html", "snap-fox.html",
                                  "flatpak.html", "flatpak-profile.html", "flatpak-fox.html"}));
}

// A JSON or JavaScript body is searched with its escapes decoded, once:
// in its copy when the name would not tell the search (an API's .php), by
// the search when it does (.json).
TEST(InternetCacheScriptTest, ScriptBodiesAreSearchedDecoded) {
    test::CacheHome home;
    const std::string folder = home.chromiumFolder("chromium", "Default");
    const std::string json = "{\"to\":\"\\nann\\u0040api.example\"}";
    ChromiumEntry api = chromiumEntry("http://api.example/v1/contact.php", json);
    // Content-Type is the first field chromiumEntry adds, so fields[0] sets it. The Content-Length
    // of the raw body stays correct.
    api.fields[0].second = "application/json; charset=utf-8";
    ChromiumEntry data = chromiumEntry("http://api.example/data.json", json);
    data.fields[0].second = "application/json";
    ChromiumEntry script = chromiumEntry("http://api.example/app.php", "m='bob\\x40api.example'");
    script.fields[0].second = "text/javascript";
    const ChromiumEntry page =
        chromiumEntry("http://api.example/page.php", "<p>\\ncy@api.example</p>");
    writeFile(folder + "/" + chromiumFileName(1), api.file());
    writeFile(folder + "/" + chromiumFileName(2), data.file());
    writeFile(folder + "/" + chromiumFileName(3), script.file());
    writeFile(folder + "/" + chromiumFileName(4), page.file());

    const std::vector<std::string> copies =
        listInternetCache("php,json", CacheLocations::under(home.path()));
    ASSERT_EQ(copies.size(), 4U);
    EXPECT_EQ(readFile(copies[0]), "{\"to\":\"\nann@api.example\"}");
    EXPECT_EQ(readFile(copies[1]), json);
    EXPECT_EQ(readFile(copies[2]), "m='bob@api.example'");
    EXPECT_EQ(readFile(copies[3]), "<p>\\ncy@api.example</p>");
    std::vector<std::string> found;
    for (const std::string& copy : copies) {
        // Each copy is scanned with default filters, as a search would do, and its finds are
        // collected in copy order.
        const FileScanResult scan = scanFile(copy, ResultFilters());
        for (const FindList::Find& f : scan.finds.items())
            found.emplace_back(f.text);
    }
    const std::vector<std::string> expected = {"ann@api.example", "ann@api.example",
                                               "bob@api.example", "ncy@api.example"};
    EXPECT_EQ(found, expected);
}

TEST_F(InternetCacheTest, ASearchOfTheCacheEntryFindsTheCachedAddresses) {
    // The missing file comes first in the queue and adds no results. The cache entry then gives
    // the 7 listed pages' addresses in listing order.
    const SearchOutcome run = searchQueue({"/no/such/file.txt", std::string(kInternetCacheEntry)});
    const std::vector<std::string> expected = {
        "ann@site.example",  "bob@news.example", "cy@about.example", "hal@docs.example",
        "ivy@other.example", "jan@fox.example",  "kim@fox.example"};
    EXPECT_EQ(run.results, expected);
}

// A search, its state kept, then a second one over a cache that changed
// meanwhile: what was cached since is read, what was read is not read again.
TEST_F(InternetCacheTest, ASecondSearchOfAChangedCacheFindsWhatWasCachedSince) {
    SearchOutcome first = searchQueue({std::string(kInternetCacheEntry)});
    ASSERT_EQ(first.results.size(), 7U);
    const std::string chromium = home.chromiumFolder("chromium", "Default");
    const std::string firefox = home.firefoxFolder("k3x9.default-release");
    // processed[0] and processed[1] are the copy paths of the first two listed entries, as the
    // asserts below confirm.
    const std::string contactCopy(first.state.processed[0]);
    const std::string newsCopy(first.state.processed[1]);
    const std::size_t processedBefore = first.state.processed.size();
    ASSERT_EQ(cachedName(contactCopy), "contact.html");
    ASSERT_EQ(cachedName(newsCopy), "news.htm");

    // The contact page gains an address, the news entry is removed, and a new Chromium entry and a
    // new Firefox entry are added.
    writeFile(chromium + "/" + chromiumFileName(1),
              chromiumEntry("http://site.example/contact.html",
                            "Write to ann@site.example or oz@site.example\n")
                  .file());
    fs::remove(chromium + "/" + chromiumFileName(2));
    writeFile(chromium + "/" + chromiumFileName(11),
              chromiumEntry("http://new.example/", "New nia@new.example\n").file());
    writeFile(firefox + "/" + firefoxFileName(6),
              firefoxEntry("http://fox.example/more/notes.txt", "pat@fox.example\n").file());

    // The whole state is kept, including the processed list, and only the queue is reset to the
    // cache entry.
    SearchState again = std::move(first.state);
    again.queue = {std::string(kInternetCacheEntry)};
    const SearchOutcome second = search(std::move(again));
    std::vector<std::string> expected = first.results;
    expected.insert(expected.end(), {"oz@site.example", "nia@new.example", "pat@fox.example"});
    EXPECT_EQ(second.results, expected);
    // The changed contact body gets a new tag and so a new copy, which is read again. Its old
    // address, ann, therefore counts as a duplicate.
    EXPECT_EQ(second.counters.duplicates, 1); // ann, on the changed contact page
    EXPECT_EQ(second.counters.unreadable, 0);
    // Only the three new copies were read: the unchanged ones kept their paths.
    EXPECT_EQ(second.state.processed.size(), processedBefore + 3);
    EXPECT_FALSE(fs::exists(contactCopy));
    EXPECT_FALSE(fs::exists(newsCopy));
}

// A resumed run whose queue holds copies from an earlier listing and the
// cache entry again: the new listing keeps the copies still to be read, even
// those whose entries have left the cache, whether the run reads one entry
// at a time or ahead on several threads.
TEST_F(InternetCacheTest, ANewListingKeepsTheCopiesStillQueued) {
    // The search is run once stepping one entry at a time and once with 4 threads reading ahead.
    for (const unsigned threads : {0U, 4U}) {
        // SetUp is called again to restore the entries the previous round removed, and the copy
        // folder is emptied so the listing starts fresh.
        SetUp(); // the cache as it was before the last round evicted entries
        fs::remove_all(home.copyFolder());
        const std::vector<std::string> earlier = list();
        ASSERT_EQ(cachedName(earlier[1]), "news.htm");
        ASSERT_EQ(cachedName(earlier[6]), "list.html");
        // The news entry and the Firefox list entry are removed after they were listed, but their
        // copies stay queued.
        fs::remove(home.chromiumFolder("chromium", "Default") + "/" + chromiumFileName(2));
        fs::remove(home.firefoxFolder("k3x9.default-release") + "/" + firefoxFileName(2));

        std::deque<std::string> queue = {std::string(kInternetCacheEntry)};
        queue.insert(queue.end(), earlier.begin(), earlier.end());
        const SearchOutcome run = searchQueue(std::move(queue), threads);
        // The listing comes first; its copies queue behind the earlier ones.
        const std::vector<std::string> expected = {
            "ann@site.example",  "bob@news.example", "cy@about.example", "hal@docs.example",
            "ivy@other.example", "jan@fox.example",  "kim@fox.example"};
        EXPECT_EQ(run.results, expected) << threads << " threads";
        EXPECT_EQ(run.counters.unreadable, 0) << threads << " threads";
        // bob and kim still come from the kept copies. The 7 unchanged paths are each read once,
        // and none is unreadable.
        EXPECT_EQ(run.state.processed.size(), 7U) << threads << " threads";
    }
}

// The other guard: a queued copy that is gone when its turn comes was never
// read. It counts as unreadable and stays out of the processed list, so a
// later listing that gives the same path again gets it read.
TEST_F(InternetCacheTest, AQueuedCopyGoneBeforeItsTurnIsUnreadableNotRead) {
    // Deleting copies[0] makes a queued cache copy that is gone when its turn comes. A missing
    // ordinary file is the case to compare against.
    const std::vector<std::string> copies = list();
    struct Case {
        const char* name;
        std::string path;
        std::int64_t unreadable;
        bool recorded;
    };
    const Case cases[] = {
        {"cache copy", copies[0], 1, false},
        {"any other file, recorded as before", home.path() + "/gone.txt", 0, true},
    };
    fs::remove(copies[0]);
    for (const Case& c : cases) {
        const SearchOutcome run = searchQueue({c.path, copies[1]});
        EXPECT_EQ(run.counters.unreadable, c.unreadable) << c.name;
        // The cache copy counts as unreadable and is not recorded as processed. The ordinary file
        // is recorded as processed and not counted as unreadable.
        EXPECT_EQ(run.state.processed.contains(c.path), c.recorded) << c.name;
        EXPECT_EQ(run.results, std::vector<std::string>{"bob@news.example"}) << c.name;
    }
}

} // namespace
} // namespace kel
