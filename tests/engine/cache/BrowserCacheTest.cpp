// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheFixtures.h"
#include "LoopbackHttpServer.h"
#include "cache/InternetCache.h"
#include "run/SearchSession.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared so runProgram can copy the current environment into the child's.
extern char** environ;

namespace kel {
namespace {

using test::cachedName;
using test::LoopbackHttpServer;
using test::readFile;

// Tries each PATH entry in order and returns the first executable match; for example, "/a:/b"
// tries "/a/chromium" and then "/b/chromium". Without PATH it searches "/usr/bin:/bin", and an
// empty entry yields "/" followed by the name.
std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string candidate = std::string(dirs.substr(0, colon)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // With no colon left, the whole rest is dropped so the loop ends after the last entry.
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return std::nullopt;
}

// Runs a program in a process group of its own with extra environment
// variables and its output in a file; the whole group is ended after it
// exits or when the time is up. The exit status, or nothing on a timeout.
std::optional<int> runProgram(const std::vector<std::string>& args,
                              const std::vector<std::string>& extraEnv,
                              const std::string& outputFile, std::chrono::seconds timeLimit) {
    // The extra variables come first, then each inherited one whose name none of them uses. An
    // extra "HOME=..." therefore replaces the inherited HOME instead of adding a second one.
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view var(*e);
        const std::string_view name = var.substr(0, var.find('='));
        const bool overridden = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const auto& x) {
            return std::string_view(x).substr(0, x.find('=')) == name;
        });
        if (!overridden)
            env.emplace_back(var);
    }
    // Both arrays point into the strings of args and env, which stay alive until execve in the
    // child, and both end with the null pointer execve needs.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Fork failure is reported like a timeout. Parent and child both set the child's process
    // group, so the group exists before any kill(-pid) whichever of them runs first.
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    // The child gets its own process group, so kill(-pid) also reaches the processes it starts.
    // Stdin and stderr go to /dev/null and stdout to the output file. execve takes argv[0] as a
    // path, so it must be a full path such as findProgram returns, and status 127 means the exec
    // failed.
    if (pid == 0) {
        ::setpgid(0, 0);
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out, 1);
        ::dup2(null, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    std::optional<int> result;
    for (;;) {
        // Polls without blocking every 50 ms, so the deadline can be checked between polls.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A child ended by a signal is reported as 128 plus its number, as shells do; SIGKILL
            // gives 137.
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // On timeout the whole group is killed and the child reaped so no zombie remains; the
        // result stays empty.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(-pid, SIGKILL); // helper processes the browser may leave behind
    return result;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Keeps the earlier value, if any, so the destructor can put it back or unset the variable
    // when there was none.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The page links logo.gif, so loading it makes the browser fetch and cache the picture as well.
const std::string kContact = "<html><body>Write to ann@browser.example<img src=\"logo.gif\">"
                             "</body></html>\n";
const std::string kNews = "<html><body>News from bob@browser.example</body></html>\n";
const std::string kNotes = "Notes: cy@browser.example\n";
const std::string kPrivate = "<html><body>Private dee@browser.example</body></html>\n";
// A 1x1 GIF with an address after its trailer.
const std::string kGif = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                                     "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                                     "\x00\x00\x02\x02\x44\x01\x00;",
                                     43) +
                         "gif@browser.example";

// Every response may be cached for an hour except private.html, which is no-store and must never
// show up in a cache. news.htm is sent gzip-encoded, so its cached copy must be decoded before it
// is searched.
std::map<std::string, LoopbackHttpServer::Response> pages() {
    const std::pair<std::string, std::string> cacheable{"Cache-Control", "max-age=3600"};
    return {
        {"/site/contact.html", {"200 OK", {{"Content-Type", "text/html"}, cacheable}, kContact}},
        {"/site/logo.gif", {"200 OK", {{"Content-Type", "image/gif"}, cacheable}, kGif}},
        {"/site/news.htm",
         {"200 OK",
          {{"Content-Type", "text/html"}, {"Content-Encoding", "gzip"}, cacheable},
          test::gzipped(kNews)}},
        {"/site/notes.txt", {"200 OK", {{"Content-Type", "text/plain"}, cacheable}, kNotes}},
        {"/site/private.html",
         {"200 OK", {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}}, kPrivate}},
    };
}

// A page as a browser loads it: its address, and its text once decoded.
struct Page {
    // Path on the loopback server; its last part is the name the decoded copy must be listed
    // under.
    std::string path;
    // The address the search must find in this page.
    std::string address;
    std::string text;
};

const Page kContactPage = {"/site/contact.html", "ann@browser.example", kContact};
const Page kNewsPage = {"/site/news.htm", "bob@browser.example", kNews};
const Page kNotesPage = {"/site/notes.txt", "cy@browser.example", kNotes};
// All four pages are loaded, but only the first three may end up cached and found.
const std::vector<Page> kLoads = {
    kContactPage,
    kNewsPage,
    kNotesPage,
    {"/site/private.html", "dee@browser.example", kPrivate},
};

// Loads a page in headless Chromium with a fresh user-data folder; args say
// where its cache goes. Expects the page shown with its address.
void loadInChromium(const std::string& chromium, const std::string& userData,
                    const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& url, const std::string& address, const std::string& dom) {
    // A fresh user-data folder per call and no background fetching keep each run limited to the
    // page it is given.
    std::vector<std::string> argv = {chromium,
                                     "--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + userData};
    argv.insert(argv.end(), args.begin(), args.end());
    // --dump-dom prints the rendered page, which runProgram writes to the file dom for the check
    // below.
    argv.insert(argv.end(), {"--dump-dom", url});
    const auto status = runProgram(argv, env, dom, std::chrono::seconds(90));
    ASSERT_TRUE(status.has_value()) << "chromium did not finish loading " << url;
    EXPECT_EQ(*status, 0) << url;
    // A zero exit alone does not prove the page loaded; finding its address in the dumped DOM
    // does.
    EXPECT_NE(readFile(dom).find(address), std::string::npos) << "page not shown: " << url;
}

// Loads a page in headless Firefox with a fresh profile whose disk cache
// lies in cacheFolder (a profile outside the usual place would keep it
// inside itself).
void loadInFirefox(const std::string& firefox, const std::string& profile,
                   const std::string& cacheFolder, const std::vector<std::string>& env,
                   const std::string& url, const std::string& shot) {
    // The pref moves the disk cache to cacheFolder; the others keep startup free of update,
    // telemetry and connectivity traffic. Firefox leaves no DOM dump here, so only its exit status
    // is checked.
    test::writeFile(profile + "/user.js",
                    "user_pref(\"browser.cache.disk.parent_directory\", \"" + cacheFolder +
                        "\");\n"
                        "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                        "user_pref(\"app.update.enabled\", false);\n"
                        "user_pref(\"network.captive-portal-service.enabled\", false);\n"
                        "user_pref(\"network.connectivity-service.enabled\", false);\n"
                        "user_pref(\"network.http.http3.enable\", false);\n"
                        "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                        "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n");
    const auto status = runProgram(
        {firefox, "--headless", "--no-remote", "-profile", profile, "--screenshot", shot, url}, env,
        shot + ".log", std::chrono::seconds(90));
    ASSERT_TRUE(status.has_value()) << "firefox did not finish loading " << url;
    EXPECT_EQ(*status, 0) << url;
}

// The homes a listing of the caches looks in.
struct Homes {
    // Value for HOME while the caches are listed.
    std::string home;
    std::string cacheHome;
    std::string configHome;
};

// What the cache entry lists and what a search of it finds, with these homes
// in the environment.
struct CacheSearch {
    // Paths returned by listCachedFiles for htm, html and txt, in their listed order.
    std::vector<std::string> queued;
    std::map<std::string, std::string> copies; // by the name they were cached under
    // The search's result strings, expected to be exactly the pages' addresses.
    std::set<std::string> found;
};

// The three variables are set only for this call and restored on return, so the listing sees just
// these homes.
CacheSearch searchedCache(const Homes& homes) {
    ScopedEnv homeVar("HOME", homes.home);
    ScopedEnv cacheVar("XDG_CACHE_HOME", homes.cacheHome);
    ScopedEnv configVar("XDG_CONFIG_HOME", homes.configHome);
    CacheSearch search;
    search.queued = listCachedFiles("htm,html,txt");
    for (const std::string& path : search.queued)
        search.copies[cachedName(path)] = readFile(path);
    // Listing a second time must give the same paths in the same order.
    EXPECT_EQ(listCachedFiles("htm,html,txt"), search.queued) << "the order must be stable";
    SearchState state;
    state.options.extensions = "htm,html,txt";
    // The queue holds only the internet-cache entry, and the session is also given
    // listCachedFiles, so any address found comes from cached files.
    state.queue = {std::string(kInternetCacheEntry)};
    SearchSession session(std::move(state), {}, listCachedFiles);
    EXPECT_EQ(session.start(), SearchSession::StartResult::Started);
    // At most 100 steps, so a session that never stops cannot hang the test.
    for (int step = 0; step < 100 && session.isRunning(); ++step)
        session.step();
    for (std::size_t i = 0; i < session.state().results.size(); ++i)
        search.found.emplace(session.state().results[i]);
    return search;
}

// The pages cached, each decoded under its own name, and their addresses
// found; nothing else.
void expectPagesCachedAndFound(const CacheSearch& search, const std::vector<Page>& cached) {
    // For example, "/site/news.htm" is expected under the name "news.htm" with kNews as its
    // content, that is, already decoded from gzip.
    std::map<std::string, std::string> copies;
    std::set<std::string> addresses;
    for (const Page& page : cached) {
        copies[page.path.substr(page.path.rfind('/') + 1)] = page.text;
        addresses.insert(page.address);
    }
    // Exact map equality, so any extra file, such as the private page, fails the test.
    EXPECT_EQ(search.copies, copies);
    EXPECT_EQ(search.found, addresses);
}

// What a browser that loaded kLoads must have left: the three cacheable
// pages, decoded, and none of the picture or the uncacheable page.
void expectCachedPagesListedAndSearched(const std::string& cacheHome) {
    // No snaps, Flatpaks or profile folders of the user who runs the test.
    const Homes homes{cacheHome + "/no-home", cacheHome, cacheHome + "/no-config"};
    // Every queued path must start with cacheHome followed by "/Kelvane/inetcache/"; rfind at
    // position 0 tests for that prefix.
    const CacheSearch search = searchedCache(homes);
    for (const std::string& path : search.queued)
        EXPECT_EQ(path.rfind(cacheHome + "/Kelvane/inetcache/", 0), 0U) << path;
    expectPagesCachedAndFound(search, {kContactPage, kNewsPage, kNotesPage});

    // Set again because searchedCache restored the environment when it returned.
    ScopedEnv xdg("XDG_CACHE_HOME", homes.cacheHome);
    ScopedEnv home("HOME", homes.home);
    ScopedEnv config("XDG_CONFIG_HOME", homes.configHome);
    const std::vector<std::string> pictures = listCachedFiles("gif");
    // The picture was requested but left out of the page listing; it must be the one gif listed,
    // under its own name.
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(cachedName(pictures[0]), "logo.gif");
}

TEST(BrowserCacheTest, ChromiumCachedPagesAreQueuedAndSearched) {
    // Without a chromium on PATH the test is skipped rather than failed.
    const auto chromium = findProgram("chromium");
    if (!chromium)
        GTEST_SKIP() << "chromium is not installed (Debian package \"chromium\"); "
                        "the test against a real browser cache is skipped";

    LoopbackHttpServer server(pages());
    ASSERT_TRUE(server.listening());
    test::CacheHome temp;
    const std::string cacheHome = temp.path() + "/cache";
    // The browser and the listing share this cache home, so the listing finds the browser's cache
    // where it expects it.
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + cacheHome,
                                          "HOME=" + temp.path() + "/home"};
    int n = 0;
    for (const Page& page : kLoads) {
        // Each page gets a new user-data folder while all of them share one disk cache folder.
        const std::string profile = temp.path() + "/profile-" + std::to_string(++n);
        const std::string dom = temp.path() + "/dom-" + std::to_string(n) + ".html";
        // With this cache folder the entries land in chromium/Default/Cache/
        // Cache_Data, where a user's Chromium keeps them.
        loadInChromium(*chromium, profile, {"--disk-cache-dir=" + cacheHome + "/chromium"}, env,
                       server.url(page.path), page.address, dom);
    }
    // The picture must have been fetched, so its absence from the page listing shows it was
    // filtered out rather than never cached.
    const std::vector<std::string> requested = server.requestedPaths();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "/site/logo.gif"), requested.end());

    expectCachedPagesListedAndSearched(cacheHome);
}

TEST(BrowserCacheTest, FirefoxCachedPagesAreQueuedAndSearched) {
    const auto firefox = findProgram("firefox-esr");
    if (!firefox)
        GTEST_SKIP() << "firefox-esr is not installed (Debian package \"firefox-esr\"); "
                        "the test against a real Firefox cache is skipped";

    LoopbackHttpServer server(pages());
    ASSERT_TRUE(server.listening());
    test::CacheHome temp;
    const std::string cacheHome = temp.path() + "/cache";
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + cacheHome,
                                          "HOME=" + temp.path() + "/home"};
    int n = 0;
    for (const Page& page : kLoads) {
        // Profiles are named "test1.default", "test2.default" and so on, each with its cache under
        // cacheHome/mozilla/firefox/ and that name.
        const std::string name = "test" + std::to_string(++n) + ".default";
        const std::string profile = temp.path() + "/" + name;
        loadInFirefox(*firefox, profile, cacheHome + "/mozilla/firefox/" + name, env,
                      server.url(page.path), temp.path() + "/shot-" + std::to_string(n) + ".png");
    }
    const std::vector<std::string> requested = server.requestedPaths();
    // With no DOM dump to check, every page's request at the server shows Firefox really loaded
    // it.
    for (const Page& page : kLoads)
        EXPECT_NE(std::find(requested.begin(), requested.end(), page.path), requested.end())
            << page.path;

    expectCachedPagesListedAndSearched(cacheHome);
}

// Chromium run as a snap or a Flatpak keeps its cache in the package's own
// cache home; one started with a user-data folder of its own, outside what
// it takes for its config home, keeps the cache inside that folder.
TEST(BrowserCacheTest, ChromiumCachesOfPackagesAndProfileFoldersAreSearched) {
    const auto chromium = findProgram("chromium");
    if (!chromium)
        GTEST_SKIP() << "chromium is not installed (Debian package \"chromium\"); "
                        "the test against a real browser cache is skipped";

    LoopbackHttpServer server(pages());
    ASSERT_TRUE(server.listening());
    test::CacheHome temp;
    const std::string home = temp.path() + "/home";
    const std::string configHome = temp.path() + "/config";
    // The browser's cache and config homes differ from the ones given to the listing, so these
    // caches can be found only through the snap and Flatpak paths under home and the profile
    // folder under configHome.
    const std::vector<std::string> env = {"HOME=" + home,
                                          "XDG_CACHE_HOME=" + temp.path() + "/browser-cache",
                                          "XDG_CONFIG_HOME=" + temp.path() + "/browser-config"};
    const struct {
        std::string userData;
        std::vector<std::string> args;
        // The page loaded into this profile and expected to be found.
        Page page;
    } loads[] = {
        {temp.path() + "/snap-profile",
         {"--disk-cache-dir=" + home + "/snap/chromium/common/.cache/chromium"},
         kContactPage},
        {temp.path() + "/flatpak-profile",
         {"--disk-cache-dir=" + home + "/.var/app/org.chromium.Chromium/cache/chromium"},
         kNewsPage},
        {configHome + "/chromium", {}, kNotesPage},
    };
    std::vector<Page> loaded;
    for (const auto& load : loads) {
        loaded.push_back(load.page);
        loadInChromium(*chromium, load.userData, load.args, env, server.url(load.page.path),
                       load.page.address,
                       temp.path() + "/dom-" + std::to_string(loaded.size()) + ".html");
    }
    // The listing's cache home, temp/cache, was never written, so everything found must come from
    // the package and profile folders.
    expectPagesCachedAndFound(searchedCache({home, temp.path() + "/cache", configHome}), loaded);
}

TEST(BrowserCacheTest, FirefoxCachesOfPackagesAreSearched) {
    const auto firefox = findProgram("firefox-esr");
    if (!firefox)
        GTEST_SKIP() << "firefox-esr is not installed (Debian package \"firefox-esr\"); "
                        "the test against a real Firefox cache is skipped";

    LoopbackHttpServer server(pages());
    ASSERT_TRUE(server.listening());
    test::CacheHome temp;
    const std::string home = temp.path() + "/home";
    // No config home is given to Firefox here; only the explicit cache folders below decide where
    // its caches go.
    const std::vector<std::string> env = {"HOME=" + home,
                                          "XDG_CACHE_HOME=" + temp.path() + "/browser-cache"};
    const struct {
        std::string profile;
        std::string cacheFolder;
        Page page;
    } loads[] = {
        {"snap.default", home + "/snap/firefox/common/.cache/mozilla/firefox/snap.default",
         kContactPage},
        {"flatpak.default",
         home + "/.var/app/org.mozilla.firefox/cache/mozilla/firefox/flatpak.default", kNotesPage},
    };
    std::vector<Page> loaded;
    for (const auto& load : loads) {
        loaded.push_back(load.page);
        loadInFirefox(*firefox, temp.path() + "/" + load.profile, load.cacheFolder, env,
                      server.url(load.page.path),
                      temp.path() + "/shot-" + std::to_string(loaded.size()) + ".png");
    }
    // Neither temp/cache nor temp/config was written, so only the snap and Flatpak cache folders
    // can supply the two pages.
    expectPagesCachedAndFound(
        searchedCache({home, temp.path() + "/cache", temp.path() + "/config"}), loaded);
}

} // namespace
} // namespace kel
