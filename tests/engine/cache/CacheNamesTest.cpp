// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/CacheUrl.h"
#include "cache/LocalCopies.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

struct NameCase {
    const char* name;
    const char* url;
    const char* fileName;
};

// fileName takes the last path segment after cutting the query and fragment, then percent-decodes
// it. An empty segment, a missing path or a ".." segment gives index.html. A decoded '/' and
// control characters become '_', and a '%' without two hex digits after it stays as it is.
TEST(CacheUrlTest, FileNameIsTheLastPathSegment) {
    const NameCase cases[] = {
        {"plain", "http://site.example/a/b/page.html", "page.html"},
        {"query and fragment cut", "https://site.example/a/list.php?id=3#top", "list.php"},
        {"slash in the query is not a path", "https://site.example/go?to=/x/y.txt", "go"},
        {"path ending in slash", "http://site.example/news/", "index.html"},
        {"root", "http://site.example/", "index.html"},
        {"no path at all", "http://site.example", "index.html"},
        {"no path, only a query", "http://site.example?q=1", "index.html"},
        {"percent escapes decoded", "http://site.example/my%20page.htm", "my page.htm"},
        {"escaped slash cannot make a folder", "http://site.example/a%2Fb.txt", "a_b.txt"},
        {"control character replaced", "http://site.example/%00x%0A.txt", "_x_.txt"},
        {"broken escape kept", "http://site.example/100%.txt", "100%.txt"},
        {"dot-dot segment", "http://site.example/a/%2E%2E", "index.html"},
        {"port in the authority", "http://127.0.0.1:8080/doc.txt", "doc.txt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CacheUrl::fileName(c.url), c.fileName) << c.name;
}

// Only http and https count, compared without regard to case. Other schemes are rejected, and so
// are keys where "predictor:" comes before the URL.
TEST(CacheUrlTest, OnlyWebAddressesCount) {
    EXPECT_TRUE(CacheUrl::isWeb("http://a.example/"));
    EXPECT_TRUE(CacheUrl::isWeb("HTTPS://a.example/"));
    EXPECT_FALSE(CacheUrl::isWeb("chrome-extension://abc/page.html"));
    EXPECT_FALSE(CacheUrl::isWeb("data:text/html,hi"));
    EXPECT_FALSE(CacheUrl::isWeb("predictor::http://a.example/"));
}

struct CopyCase {
    const char* name;
    const char* fileName;
    const char* tag;
    const char* copy;
};

// copyName inserts "[tag]" before the last extension only. A name starting with a dot gets a "_"
// prefix so the copy is not hidden, except when nothing stands before the dot. A 40-character tail
// is not treated as an extension.
TEST(LocalCopiesTest, CopyNameTagsBeforeTheExtension) {
    const CopyCase cases[] = {
        {"page", "index.htm", "1a", "index[1a].htm"},
        {"no extension", "README", "3", "README[3]"},
        {"only the last extension", "backup.tar.gz", "1", "backup.tar[1].gz"},
        {"nothing before the dot", ".txt", "1", "[1].txt"},
        {"would be hidden", ".notes.txt", "1", "_.notes[1].txt"},
        {"long tail is no extension", "a.0123456789012345678901234567890123456789", "1",
         "a.0123456789012345678901234567890123456789[1]"},
    };
    for (const CopyCase& c : cases)
        EXPECT_EQ(LocalCopies::copyName(c.fileName, c.tag), c.copy) << c.name;
}

// copyTag is 16 lowercase hex digits and is the same for the same input. It changes with either
// the id or the body.
TEST(LocalCopiesTest, TheTagFollowsTheEntryAndItsBody) {
    const std::string tag = LocalCopies::copyTag("/cache/0001_0", "Hello a@b.zz");
    EXPECT_EQ(tag.size(), 16U);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(LocalCopies::copyTag("/cache/0001_0", "Hello a@b.zz"), tag);
    EXPECT_NE(LocalCopies::copyTag("/cache/0002_0", "Hello a@b.zz"), tag);
    EXPECT_NE(LocalCopies::copyTag("/cache/0001_0", "Hello c@b.zz"), tag);
    // The boundary between id and body cannot move.
    EXPECT_NE(LocalCopies::copyTag("/cache/0001_0H", "ello a@b.zz"), tag);
}

// 150 two-byte characters make 300 bytes before ".html". The copy must fit in 255 bytes and keep
// "[tag].html", with the cut falling between characters: the base has an even length and ends in a
// whole "\xc3\xa9".
TEST(LocalCopiesTest, LongNamesStayWithinFileNameLimits) {
    // 150 two-byte characters: cutting must not split one.
    std::string name;
    for (int i = 0; i < 150; ++i)
        name += "\xc3\xa9";
    name += ".html";
    const std::string tag = LocalCopies::copyTag("id", "body");
    const std::string copy = LocalCopies::copyName(name, tag);
    EXPECT_LE(copy.size(), 255U);
    const std::string tail = "[" + tag + "].html";
    EXPECT_EQ(copy.substr(copy.size() - tail.size()), tail);
    const std::string base = copy.substr(0, copy.size() - tail.size());
    EXPECT_EQ(base.size() % 2, 0U);
    EXPECT_EQ(base.substr(base.size() - 2), "\xc3\xa9");
}

} // namespace
} // namespace kel
