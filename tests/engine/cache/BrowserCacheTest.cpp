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

extern char** environ;

namespace kel {
namespace {

using test::cachedName;
using test::LoopbackHttpServer;
using test::readFile;

std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string candidate = std::string(dirs.substr(0, colon)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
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
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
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
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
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
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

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

const std::vector<std::pair<std::string, std::string>> kLoads = {
    {"/site/contact.html", "ann@browser.example"},
    {"/site/news.htm", "bob@browser.example"},
    {"/site/notes.txt", "cy@browser.example"},
    {"/site/private.html", "dee@browser.example"},
};

// Loads a page in headless Chromium with a fresh user-data folder; args say
// where its cache goes. Expects the page shown with its address.
void loadInChromium(const std::string& chromium, const std::string& userData,
                    const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& url, const std::string& address, const std::string& dom) {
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
    argv.insert(argv.end(), {"--dump-dom", url});
    const auto status = runProgram(argv, env, dom, std::chrono::seconds(90));
    ASSERT_TRUE(status.has_value()) << "chromium did not finish loading " << url;
    EXPECT_EQ(*status, 0) << url;
    EXPECT_NE(readFile(dom).find(address), std::string::npos) << "page not shown: " << url;
}

// Loads a page in headless Firefox with a fresh profile whose disk cache
// lies in cacheFolder (a profile outside the usual place would keep it
// inside itself).
void loadInFirefox(const std::string& firefox, const std::string& profile,
                   const std::string& cacheFolder, const std::vector<std::string>& env,
                   const std::string& url, const std::string& shot) {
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

// What a search of the cache entry finds, with these homes in the
// environment.
std::set<std::string> searchedCache(const std::string& home, const std::string& cacheHome,
                                    const std::string& configHome,
                                    std::map<std::string, std::string>& copies) {
    ScopedEnv homeVar("HOME", home);
    ScopedEnv cacheVar("XDG_CACHE_HOME", cacheHome);
    ScopedEnv configVar("XDG_CONFIG_HOME", configHome);
    for (const std::string& path : listCachedFiles("htm,html,txt"))
        copies[cachedName(path)] = readFile(path);
    SearchState state;
    state.options.extensions = "htm,html,txt";
    state.queue = {std::string(kInternetCacheEntry)};
    SearchSession session(std::move(state), {}, listCachedFiles);
    EXPECT_EQ(session.start(), SearchSession::StartResult::Started);
    for (int step = 0; step < 100 && session.isRunning(); ++step)
        session.step();
    std::set<std::string> found;
    for (std::size_t i = 0; i < session.state().results.size(); ++i)
        found.insert(session.state().results[i]);
    return found;
}

// What a browser that loaded kLoads must have left: the three cacheable
// pages, decoded, and none of the picture or the uncacheable page.
void expectCachedPagesListedAndSearched(const std::string& cacheHome) {
    ScopedEnv xdg("XDG_CACHE_HOME", cacheHome);
    // No snaps, Flatpaks or profile folders of the user who runs the test.
    ScopedEnv home("HOME", cacheHome + "/no-home");
    ScopedEnv config("XDG_CONFIG_HOME", cacheHome + "/no-config");
    const std::vector<std::string> queued = listCachedFiles("htm,html,txt");
    std::map<std::string, std::string> copies;
    for (const std::string& path : queued) {
        EXPECT_EQ(path.rfind(cacheHome + "/Kelvane/inetcache/", 0), 0U) << path;
        copies[cachedName(path)] = readFile(path);
    }
    const std::map<std::string, std::string> expected = {
        {"contact.html", kContact}, {"news.htm", kNews}, {"notes.txt", kNotes}};
    EXPECT_EQ(copies, expected);
    EXPECT_EQ(listCachedFiles("htm,html,txt"), queued) << "the order must be stable";
    const std::vector<std::string> pictures = listCachedFiles("gif");
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(cachedName(pictures[0]), "logo.gif");

    SearchState state;
    state.options.extensions = "htm,html,txt";
    state.queue = {std::string(kInternetCacheEntry)};
    SearchSession session(std::move(state), {}, listCachedFiles);
    ASSERT_EQ(session.start(), SearchSession::StartResult::Started);
    for (int step = 0; step < 100 && session.isRunning(); ++step)
        session.step();
    std::set<std::string> found;
    for (std::size_t i = 0; i < session.state().results.size(); ++i)
        found.insert(session.state().results[i]);
    const std::set<std::string> addresses = {"ann@browser.example", "bob@browser.example",
                                             "cy@browser.example"};
    EXPECT_EQ(found, addresses);
}

TEST(BrowserCacheTest, ChromiumCachedPagesAreQueuedAndSearched) {
    const auto chromium = findProgram("chromium");
    if (!chromium)
        GTEST_SKIP() << "chromium is not installed (Debian package \"chromium\"); "
                        "the test against a real browser cache is skipped";

    LoopbackHttpServer server(pages());
    ASSERT_TRUE(server.listening());
    test::CacheHome temp;
    const std::string cacheHome = temp.path() + "/cache";
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + cacheHome,
                                          "HOME=" + temp.path() + "/home"};
    int n = 0;
    for (const auto& [path, address] : kLoads) {
        const std::string profile = temp.path() + "/profile-" + std::to_string(++n);
        const std::string dom = temp.path() + "/dom-" + std::to_string(n) + ".html";
        // With this cache folder the entries land in chromium/Default/Cache/
        // Cache_Data, where a user's Chromium keeps them.
        loadInChromium(*chromium, profile, {"--disk-cache-dir=" + cacheHome + "/chromium"}, env,
                       server.url(path), address, dom);
    }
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
    for (const auto& [path, address] : kLoads) {
        const std::string name = "test" + std::to_string(++n) + ".default";
        const std::string profile = temp.path() + "/" + name;
        loadInFirefox(*firefox, profile, cacheHome + "/mozilla/firefox/" + name, env,
                      server.url(path), temp.path() + "/shot-" + std::to_string(n) + ".png");
    }
    const std::vector<std::string> requested = server.requestedPaths();
    for (const auto& [path, address] : kLoads)
        EXPECT_NE(std::find(requested.begin(), requested.end(), path), requested.end()) << path;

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
    const std::vector<std::string> env = {"HOME=" + home,
                                          "XDG_CACHE_HOME=" + temp.path() + "/browser-cache",
                                          "XDG_CONFIG_HOME=" + temp.path() + "/browser-config"};
    loadInChromium(*chromium, temp.path() + "/snap-profile",
                   {"--disk-cache-dir=" + home + "/snap/chromium/common/.cache/chromium"}, env,
                   server.url("/site/contact.html"), "ann@browser.example",
                   temp.path() + "/dom-1.html");
    loadInChromium(*chromium, temp.path() + "/flatpak-profile",
                   {"--disk-cache-dir=" + home + "/.var/app/org.chromium.Chromium/cache/chromium"},
                   env, server.url("/site/news.htm"), "bob@browser.example",
                   temp.path() + "/dom-2.html");
    loadInChromium(*chromium, configHome + "/chromium", {}, env, server.url("/site/notes.txt"),
                   "cy@browser.example", temp.path() + "/dom-3.html");

    std::map<std::string, std::string> copies;
    const std::set<std::string> found =
        searchedCache(home, temp.path() + "/cache", configHome, copies);
    const std::map<std::string, std::string> expectedCopies = {
        {"contact.html", kContact}, {"news.htm", kNews}, {"notes.txt", kNotes}};
    EXPECT_EQ(copies, expectedCopies);
    const std::set<std::string> expected = {"ann@browser.example", "bob@browser.example",
                                            "cy@browser.example"};
    EXPECT_EQ(found, expected);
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
    const std::vector<std::string> env = {"HOME=" + home,
                                          "XDG_CACHE_HOME=" + temp.path() + "/browser-cache"};
    loadInFirefox(*firefox, temp.path() + "/snap.default",
                  home + "/snap/firefox/common/.cache/mozilla/firefox/snap.default", env,
                  server.url("/site/contact.html"), temp.path() + "/shot-1.png");
    loadInFirefox(*firefox, temp.path() + "/flatpak.default",
                  home + "/.var/app/org.mozilla.firefox/cache/mozilla/firefox/flatpak.default", env,
                  server.url("/site/notes.txt"), temp.path() + "/shot-2.png");

    std::map<std::string, std::string> copies;
    const std::set<std::string> found =
        searchedCache(home, temp.path() + "/cache", temp.path() + "/config", copies);
    const std::map<std::string, std::string> expectedCopies = {{"contact.html", kContact},
                                                               {"notes.txt", kNotes}};
    EXPECT_EQ(copies, expectedCopies);
    const std::set<std::string> expected = {"ann@browser.example", "cy@browser.example"};
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace kel
