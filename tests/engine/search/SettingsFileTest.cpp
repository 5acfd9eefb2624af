/*
 * Checks the save and load pair of SettingsFile, then writeAddressFile and withTxtExtension. save
 * writes a SearchState as CR LF lines in a fixed order: the extensions, four filter lines, then
 * the queue, the processed list and the results, each closed by an "end" line, and last the
 * remembered folder. load reads that layout back and keeps defaults for anything a short or odd
 * file lacks. A missing file gives different defaults from an empty one. Further tests cover a
 * failed save and the default path taken from the environment.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "search/AddressFile.h"
#include "search/SettingsFile.h"

namespace kel {
namespace {

using test::TempTree;

std::vector<std::string> items(const IndexedList& list) {
    return {list.items().begin(), list.items().end()};
}

TEST(SettingsFile, RoundTripKeepsEveryValueAndItsBytes) {
    TempTree tree;
    SearchState state;
    // The trailing comma and the empty second filter check that values are written as they are,
    // not tidied.
    state.options.extensions = "htm, txt,";
    state.options.filters = {"s1.zz", "", "sales", "sp\xC3\xA4m"};
    state.queue = {"/a/", "/a/b c.txt", std::string(kInternetCacheEntry)};
    // Bytes that are not valid text must go through both save and load unchanged.
    state.processed.append("/x/\xFF\xFE.txt");
    state.results.append("jo@cd.zz");
    state.results.append("a@b.c");
    state.lastFolder = "/home/u/out/";
    const std::string path = tree.path("cfg/Kelvane/mxpl.dll");
    ASSERT_TRUE(SettingsFile::save(path, state).ok);
    EXPECT_EQ(TempTree::read(path),
              "htm, txt,\r\ns1.zz\r\n\r\nsales\r\nsp\xC3\xA4m\r\n/a/\r\n/a/b c.txt\r\n"
              "<< INTERNET TEMP FILES >>\r\nend\r\n/x/\xFF\xFE.txt\r\nend\r\njo@cd.zz\r\n"
              "a@b.c\r\nend\r\n/home/u/out/\r\n");

    // "/prog/" is the fallback folder for load; it goes unused here because the file holds a last
    // folder.
    const SearchState back = SettingsFile::load(path, "/prog/");
    EXPECT_EQ(back.options.extensions, state.options.extensions);
    EXPECT_EQ(back.options.filters, state.options.filters);
    EXPECT_EQ(back.queue, state.queue);
    EXPECT_EQ(items(back.processed), items(state.processed));
    EXPECT_EQ(items(back.results), items(state.results));
    EXPECT_EQ(back.lastFolder, state.lastFolder);
    // The loaded processed list must also answer lookups, not only list its items in order.
    EXPECT_TRUE(back.processed.contains("/x/\xFF\xFE.txt"));
}

// Each case gives raw file bytes and the state load should build from them, using "/prog/" as the
// fallback folder.
TEST(SettingsFile, ShortAndOddFilesKeepDefaultsForWhatTheyLack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string extensions;
        std::array<std::string, 4> filters;
        std::vector<std::string> queue, processed, results;
        std::string lastFolder;
    };
    const std::string ext(kDefaultExtensions);
    // These cases show how load reads an odd file. The first line is the extensions and the next
    // four are filters, with missing ones left empty. A queue running to the end of the file
    // without an "end" line is still read. LF-only files work, and lines after the folder line are
    // ignored. An empty folder line falls back to "/prog/". Only a lower-case "end" closes a
    // section.
    const std::vector<Case> cases = {
        {"empty file", "", ext, {}, {}, {}, {}, "/prog/"},
        {"two lines", "txt\r\nzz\r\n", "txt", {"zz", "", "", ""}, {}, {}, {}, "/prog/"},
        {"five lines only", "a\r\nb\r\nc\r\nd\r\ne\r\n", "a", {"b", "c", "d", "e"}, {}, {}, {}, "/prog/"},
        {"queue without end", "t\r\n\r\n\r\n\r\n\r\n/q/\r\n/r.txt", "t", {}, {"/q/", "/r.txt"}, {}, {}, "/prog/"},
        {"LF only, all sections", "t\n\n\n\n\n/q/\nend\n/p\nend\na@b.zz\nend\n/last/\nextra\n",
         "t", {}, {"/q/"}, {"/p"}, {"a@b.zz"}, "/last/"},
        {"empty sections", "t\r\n\r\n\r\n\r\n\r\nend\r\nend\r\nend\r\n\r\n", "t", {}, {}, {}, {}, "/prog/"},
        {"END in capitals is an entry", "t\r\n\r\n\r\n\r\n\r\nEND\r\nend\r\n", "t", {}, {"END"}, {}, {}, "/prog/"},
    };
    TempTree tree;
    for (const Case& c : cases) {
        // The same file name is overwritten for every case, so no case reads what an earlier one
        // left behind.
        const SearchState s = SettingsFile::load(tree.write("mxpl.dll", c.bytes), "/prog/");
        EXPECT_EQ(s.options.extensions, c.extensions) << c.name;
        EXPECT_EQ(s.options.filters, c.filters) << c.name;
        EXPECT_EQ(std::vector<std::string>(s.queue.begin(), s.queue.end()), c.queue) << c.name;
        EXPECT_EQ(items(s.processed), c.processed) << c.name;
        EXPECT_EQ(items(s.results), c.results) << c.name;
        EXPECT_EQ(s.lastFolder, c.lastFolder) << c.name;
    }
}

TEST(SettingsFile, WithoutAFileEverythingHasItsDefault) {
    TempTree tree;
    // Without a file, the queue holds only the cache entry and the last folder stays empty rather
    // than taking the fallback, unlike the empty-file case above.
    const SearchState s = SettingsFile::load(tree.path("none"), "/prog/");
    EXPECT_EQ(s.options.extensions, kDefaultExtensions);
    EXPECT_EQ(std::vector<std::string>(s.queue.begin(), s.queue.end()),
              std::vector<std::string>{std::string(kInternetCacheEntry)});
    EXPECT_TRUE(s.lastFolder.empty());
}

TEST(SettingsFile, AFailedSaveReportsItAndLeavesTheOldFile) {
    TempTree tree;
    // A plain file named cfg stands where save would need a folder, so the save cannot succeed.
    const std::string blocker = tree.write("cfg", "a file where a folder should be");
    const IoStatus status = SettingsFile::save(blocker + "/mxpl.dll", SearchState::initial());
    EXPECT_FALSE(status.ok);
    // The failing save must not touch what is already on disk.
    EXPECT_EQ(TempTree::read(blocker), "a file where a folder should be");
}

TEST(SettingsFile, DefaultPathFollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(SettingsFile::defaultPath(), "/tmp/xdg-test/Kelvane/mxpl.dll");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    // With XDG_CONFIG_HOME unset, the path falls back to .config under HOME.
    EXPECT_EQ(SettingsFile::defaultPath(), "/home/someone/.config/Kelvane/mxpl.dll");
}

TEST(AddressFile, WritesEveryAddressWithCrLfAndAppliesTheTxtRule) {
    TempTree tree;
    IndexedList results;
    results.append("b@b.zz");
    results.append("a@a.zz");
    // The file starts out with 100 bytes. After the write only the two addresses remain, so the
    // old contents are replaced, not overwritten in place.
    const std::string path = tree.write("KelEmail.txt", std::string(100, 'x'));
    ASSERT_TRUE(writeAddressFile(path, results).ok);
    // Addresses are written in list order, not sorted, and each ends with CR LF.
    EXPECT_EQ(TempTree::read(path), "b@b.zz\r\na@a.zz\r\n");

    // ".txt" is added unless the name already ends in exactly lower-case ".txt": upper-case ".TXT"
    // and ".text" both get it.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/o/list", "/o/list.txt"},
        {"/o/list.txt", "/o/list.txt"},
        {"/o/LIST.TXT", "/o/LIST.TXT.txt"},
        {"/o/list.text", "/o/list.text.txt"},
    };
    for (const auto& [chosen, written] : names)
        EXPECT_EQ(withTxtExtension(chosen), written) << chosen;
}

} // namespace
} // namespace kel
