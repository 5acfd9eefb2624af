// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SettingsFile.h"

#include "TempTree.h"
#include "files/AddressFile.h"
#include "files/FileListFile.h"
#include "text/LineWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kel {
namespace {

using test::TempTree;

// Copies the list in its iteration order into a vector, so gtest can compare and print it.
std::vector<std::string> items(const IndexedList& list) {
    return {list.begin(), list.end()};
}

TEST(SettingsFile, RoundTripKeepsEveryValueAndItsBytes) {
    TempTree tree;
    SearchState state;
    // The trailing comma and the space after the first comma must survive the round trip
    // unchanged.
    state.options.extensions = "htm, txt,";
    state.options.filters = {"s1.zz", "", "sales", "sp\xC3\xA4m"};
    state.queue = {"/a/", "/a/b c.txt", std::string(kInternetCacheEntry)};
    state.processed.append("/x/\xFF\xFE.txt");
    state.results.append("jo@cd.zz");
    state.results.append("a@b.c");
    state.lastFolder = "/home/u/out/";
    const std::string path = tree.path("cfg/Kelvane/mxpl.dll");
    ASSERT_TRUE(SettingsFile::save(path, state).ok);
    // Traced from the bytes: extensions, then four filter lines (the empty filter as a blank
    // line), then queue, processed and results, each closed by "end", then the last folder; every
    // line ends in CR LF, and bytes outside ASCII are written as they are.
    EXPECT_EQ(TempTree::read(path),
              "htm, txt,\r\ns1.zz\r\n\r\nsales\r\nsp\xC3\xA4m\r\n/a/\r\n/a/b c.txt\r\n"
              "<< INTERNET TEMP FILES >>\r\nend\r\n/x/\xFF\xFE.txt\r\nend\r\njo@cd.zz\r\n"
              "a@b.c\r\nend\r\n/home/u/out/\r\n");

    // "/prog/" is only a fallback for the last folder; here the file supplies one, so it must not
    // appear.
    const SearchState back = SettingsFile::load(path, "/prog/");
    EXPECT_EQ(back.options.extensions, state.options.extensions);
    EXPECT_EQ(back.options.filters, state.options.filters);
    EXPECT_EQ(back.queue, state.queue);
    EXPECT_EQ(items(back.processed), items(state.processed));
    EXPECT_EQ(items(back.results), items(state.results));
    EXPECT_EQ(back.lastFolder, state.lastFolder);
    // Checks that the processed list's lookup answers for a loaded entry, not only that its order
    // came back.
    EXPECT_TRUE(back.processed.contains("/x/\xFF\xFE.txt"));
}

TEST(SettingsFile, ShortAndOddFilesKeepDefaultsForWhatTheyLack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string extensions;
        std::array<std::string, 4> filters;
        std::vector<std::string> queue, processed, results;
        std::string lastFolder;
    };
    // Each case lists the state expected from its bytes; what a short file lacks falls back, yet
    // an empty existing file gives an empty queue and "/prog/", unlike the missing file tested
    // below.
    const std::string ext(kDefaultExtensions);
    const std::vector<Case> cases = {
        {"empty file", "", ext, {}, {}, {}, {}, "/prog/"},
        {"two lines", "txt\r\nzz\r\n", "txt", {"zz", "", "", ""}, {}, {}, {}, "/prog/"},
        {"five lines only",
         "a\r\nb\r\nc\r\nd\r\ne\r\n",
         "a",
         {"b", "c", "d", "e"},
         {},
         {},
         {},
         "/prog/"},
        {"queue without end",
         "t\r\n\r\n\r\n\r\n\r\n/q/\r\n/r.txt\r\n",
         "t",
         {},
         {"/q/", "/r.txt"},
         {},
         {},
         "/prog/"},
        {"LF only, all sections",
         "t\n\n\n\n\n/q/\nend\n/p\nend\na@b.zz\nend\n/last/\nextra\n",
         "t",
         {},
         {"/q/"},
         {"/p"},
         {"a@b.zz"},
         "/last/"},
        {"empty sections",
         "t\r\n\r\n\r\n\r\n\r\nend\r\nend\r\nend\r\n\r\n",
         "t",
         {},
         {},
         {},
         {},
         "/prog/"},
        {"END in capitals is an entry",
         "t\r\n\r\n\r\n\r\n\r\nEND\r\nend\r\n",
         "t",
         {},
         {"END"},
         {},
         {},
         "/prog/"},
    };
    TempTree tree;
    for (const Case& c : cases) {
        // Every case writes the same file name in the one tree, replacing the previous case's
        // bytes.
        const SearchState s = SettingsFile::load(tree.write("mxpl.dll", c.bytes), "/prog/");
        EXPECT_EQ(s.options.extensions, c.extensions) << c.name;
        EXPECT_EQ(s.options.filters, c.filters) << c.name;
        // The queue is copied into a vector so it can be compared with the expected entries.
        EXPECT_EQ(std::vector<std::string>(s.queue.begin(), s.queue.end()), c.queue) << c.name;
        EXPECT_EQ(items(s.processed), c.processed) << c.name;
        EXPECT_EQ(items(s.results), c.results) << c.name;
        EXPECT_EQ(s.lastFolder, c.lastFolder) << c.name;
    }
}

// With no file at all the queue holds only the internet cache entry and the last folder stays
// empty; "/prog/" is not used.
TEST(SettingsFile, WithoutAFileEverythingHasItsDefault) {
    TempTree tree;
    const SearchState s = SettingsFile::load(tree.path("none"), "/prog/");
    EXPECT_EQ(s.options.extensions, kDefaultExtensions);
    EXPECT_EQ(std::vector<std::string>(s.queue.begin(), s.queue.end()),
              std::vector<std::string>{std::string(kInternetCacheEntry)});
    EXPECT_TRUE(s.lastFolder.empty());
}

TEST(SettingsFile, AFailedSaveReportsItAndLeavesTheOldFile) {
    TempTree tree;
    // A regular file named cfg stands where the save would need a folder, so the save cannot
    // create its parent.
    const std::string blocker = tree.write("cfg", "a file where a folder should be");
    const IoStatus status = SettingsFile::save(blocker + "/mxpl.dll", SearchState::initial());
    EXPECT_FALSE(status.ok);
    // The failed save must leave the blocking file byte for byte as it was.
    EXPECT_EQ(TempTree::read(blocker), "a file where a folder should be");
}

TEST(SettingsFile, DefaultPathFollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    // XDG_CONFIG_HOME wins while it is set; once it is unset, HOME plus ".config" is used.
    EXPECT_EQ(SettingsFile::defaultPath(), "/tmp/xdg-test/Kelvane/mxpl.dll");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsFile::defaultPath(), "/home/someone/.config/Kelvane/mxpl.dll");
}

TEST(AddressFile, WritesEveryAddressWithCrLfAndAppliesTheTxtRule) {
    TempTree tree;
    IndexedList results;
    results.append("b@b.zz");
    results.append("a@a.zz");
    // The file starts with 100 bytes; after the write it holds exactly the two addresses, so
    // nothing of the old content remains.
    const std::string path = tree.write("KelEmail.txt", std::string(100, 'x'));
    ASSERT_TRUE(writeAddressFile(path, results).ok);
    // Addresses come out in the order they were appended, not sorted.
    EXPECT_EQ(TempTree::read(path), "b@b.zz\r\na@a.zz\r\n");

    // Only a name already ending in lowercase ".txt" is kept as it is; "LIST.TXT" and ".text" each
    // get ".txt" appended.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/o/list", "/o/list.txt"},
        {"/o/list.txt", "/o/list.txt"},
        {"/o/LIST.TXT", "/o/LIST.TXT.txt"},
        {"/o/list.text", "/o/list.text.txt"},
    };
    for (const auto& [chosen, written] : names)
        EXPECT_EQ(withTxtExtension(chosen), written) << chosen;
}

// Names holding LF or CR cannot shift the file's lines; today's files,
// which hold none, are written and read byte for byte as before.
TEST(SettingsFile, NamesWithLineBreaksRoundTripAndTodaysFilesLoadUnchanged) {
    TempTree tree;
    SearchState state;
    // A filter beginning with a backslash, plus names holding LF or CR in every list, must all
    // load back equal to what was saved.
    state.options.filters = {"\\lead", "", "", ""};
    state.queue = {"/d/a\nb.txt", "/d/c\rd/"};
    state.processed.append("/d/x\ny.txt");
    state.processed.append("/d/\\n.txt");
    state.results.append("a@b.zz");
    state.lastFolder = "/d/new\nline/";
    const std::string path = tree.path("mxpl.dll");
    ASSERT_TRUE(SettingsFile::save(path, state).ok);
    // read, unlike load, reports an outcome; anything but Loaded ends the test and prints the
    // message.
    const SettingsLoad back = SettingsFile::read(path, "/prog/");
    ASSERT_EQ(back.outcome, SettingsLoad::Outcome::Loaded) << back.message;
    EXPECT_EQ(back.state.options.filters, state.options.filters);
    EXPECT_EQ(back.state.queue, state.queue);
    EXPECT_EQ(items(back.state.processed), items(state.processed));
    EXPECT_EQ(items(back.state.results), items(state.results));
    EXPECT_EQ(back.state.lastFolder, state.lastFolder);

    // A file as today's version writes it, an odd "\" line included.
    const std::string today =
        "htm\r\n\\n\r\n\r\n\r\n\r\n/a/\r\nend\r\n/x/b\\c.txt\r\nend\r\nj@k.zz\r\nend\r\n/h/\r\n";
    const std::string old = tree.write("old.dll", today);
    const SettingsLoad loaded = SettingsFile::read(old, "/prog/");
    ASSERT_EQ(loaded.outcome, SettingsLoad::Outcome::Loaded);
    // In the older bytes the line "\n" loads as its two characters, a backslash and n, not as a
    // line break.
    EXPECT_EQ(loaded.state.options.filters[0], "\\n");
    EXPECT_EQ(items(loaded.state.processed), std::vector<std::string>{"/x/b\\c.txt"});
    ASSERT_TRUE(SettingsFile::save(old, loaded.state).ok);
    // After saving and reading again, the filter is still those two characters, so the save writes
    // it in a form that reads back the same.
    EXPECT_EQ(SettingsFile::read(old, "/prog/").state.options.filters[0], "\\n");
    const std::string ordinary =
        "htm\r\n\r\n\r\n\r\n\r\n/a/\r\nend\r\n/x/b\\c.txt\r\nend\r\nj@k.zz\r\nend\r\n/h/\r\n";
    const std::string plain = tree.write("plain.dll", ordinary);
    ASSERT_TRUE(SettingsFile::save(plain, SettingsFile::read(plain, "/prog/").state).ok);
    // A file whose lines hold no backslash-led entries saves back byte for byte identical to what
    // was loaded.
    EXPECT_EQ(TempTree::read(plain), ordinary);

    IndexedList routes;
    routes.append("/d/a\nb.txt");
    routes.append("/d/plain.txt");
    const std::string list = tree.path("KelFiles.txt");
    ASSERT_TRUE(writeFileList(list, routes).ok);
    // In the file list an entry holding LF is written with a leading backslash and its LF as
    // backslash-n, plain entries unchanged; reading restores both originals.
    EXPECT_EQ(TempTree::read(list), "\\/d/a\\nb.txt\r\n/d/plain.txt\r\n");
    EXPECT_EQ(*readFileList(list), (std::vector<std::string>{"/d/a\nb.txt", "/d/plain.txt"}));
}

// A settings file that cannot be read is kept aside, never overwritten.
TEST(SettingsFile, AFileThatCannotBeReadIsKeptAsBad) {
    TempTree tree;
    struct Case {
        const char* name;
        std::string bytes;
        SettingsLoad::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"random bytes", std::string("\x01\x00\xff\x13\n", 5), SettingsLoad::Outcome::Malformed},
        {"cut mid-line", "txt\r\n\r\n\r\n\r\n\r\n/a/\r\nen", SettingsLoad::Outcome::Malformed},
    };
    for (const Case& c : cases) {
        const std::string path = tree.write("cfg/mxpl.dll", c.bytes);
        IoStatus status;
        const SearchState s = SettingsFile::load(path, "/prog/", &status);
        EXPECT_FALSE(status.ok) << c.name;
        // The status message names the aside copy, so the user can find the unread file.
        EXPECT_NE(status.message.find("mxpl.dll.bad"), std::string::npos) << status.message;
        EXPECT_EQ(s.options.extensions, kDefaultExtensions) << c.name;
        // The save must succeed so that the next case finds the first aside name already taken.
        ASSERT_TRUE(SettingsFile::save(path, s).ok);
    }
    EXPECT_EQ(TempTree::read(tree.path("cfg/mxpl.dll.bad")), cases[0].bytes);
    // The second bad file cannot reuse mxpl.dll.bad, so it is kept as mxpl.dll.bad.2 and the first
    // one is left intact.
    EXPECT_EQ(TempTree::read(tree.path("cfg/mxpl.dll.bad.2")), cases[1].bytes);
    EXPECT_EQ(SettingsFile::read(tree.path("cfg/mxpl.dll"), "/p/").outcome,
              SettingsLoad::Outcome::Loaded);
    tree.mkdir("dir/mxpl.dll");
    // A folder standing at the settings path also counts as Malformed.
    EXPECT_EQ(SettingsFile::read(tree.path("dir/mxpl.dll"), "/p/").outcome,
              SettingsLoad::Outcome::Malformed);
}

// Temporaries of killed saves go at the next save; a link is written
// through; a folder that cannot be made says why.
TEST(SettingsFile, SavesCleanUpWriteThroughLinksAndSayWhy) {
    TempTree tree;
    const std::string real = tree.write("real/mxpl.dll", "");
    // Left-over temporaries of both name shapes are planted next to the real file; a save must
    // remove both and leave the ".backup" file alone.
    tree.write("real/.mxpl.dll.kel-Ab12Cd", "left by a kill");
    tree.write("real/mxpl.dll.x9YzQ1", "left by an old version");
    tree.write("real/mxpl.dll.backup", "the user's");
    const std::string link = tree.path("cfg/mxpl.dll");
    std::filesystem::create_directories(tree.path("cfg"));
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(SettingsFile::save(link, SearchState::initial()).ok);
    // The save writes through the link: the link stays a link and the real file receives the
    // state, its "end" lines included.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(TempTree::read(real).find("end"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tree.path("real/.mxpl.dll.kel-Ab12Cd")));
    EXPECT_FALSE(std::filesystem::exists(tree.path("real/mxpl.dll.x9YzQ1")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("real/mxpl.dll.backup")));

    const std::string blocker = tree.write("file", "x");
    const IoStatus status = SettingsFile::save(blocker + "/sub/mxpl.dll", SearchState::initial());
    // The failure message carries the system's reason, here the text for a path component that is
    // a file.
    EXPECT_NE(status.message.find("Not a directory"), std::string::npos) << status.message;
}

} // namespace
} // namespace kel
