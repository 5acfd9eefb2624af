// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheFixtures.h"
#include "cache/ChromiumSimpleCache.h"
#include "cache/FirefoxCache2.h"
#include "cache/ResponseHead.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

using test::ChromiumEntry;
using test::FirefoxEntry;

// Shared body for both fixture pages. Its trailing newline gives the tests one byte they can drop
// to make a body shorter than its Content-Length.
const std::string kPage = "<html>Mail jo@site.example</html>\n";

// Gzip-encoded page whose Content-Length is the size of the stored gzip bytes, not of kPage, so
// the body counts as whole. Each test changes its own copy of the result.
ChromiumEntry chromiumPage() {
    ChromiumEntry e;
    e.url = "https://site.example/about/contact.html";
    e.fields = {{"Content-Type", "text/html"},
                {"Content-Encoding", "gzip"},
                {"Content-Length", std::to_string(test::gzipped(kPage).size())}};
    e.body = test::gzipped(kPage);
    return e;
}

// The key puts an origin-attributes tag and the anonymous tag before the ":" tag that holds the
// URL. There is no Content-Encoding, so the parsed contentEncoding is empty.
FirefoxEntry firefoxPage() {
    FirefoxEntry e;
    e.key = "O^partitionKey=%28https%2Csite.example%29,a,:https://site.example/notes.txt";
    e.fields = {{"Content-Type", "text/plain"}, {"Content-Length", std::to_string(kPage.size())}};
    e.body = kPage;
    return e;
}

// parse accepts NUL-separated lines, which end in an empty line, as well as CRLF lines. A field
// that appears twice under names differing only in case is joined as "gzip, br". Field lookup
// ignores case, and the Content-Length value is read with its spaces trimmed.
TEST(ResponseHeadTest, ReadsBothLineStyles) {
    using namespace std::string_literals;
    const ResponseHead nul = ResponseHead::parse(
        "HTTP/1.1 200 OK\0Content-Encoding: gzip\0content-encoding: br\0Content-Length: 12\0\0"s);
    EXPECT_EQ(nul.status(), 200);
    EXPECT_EQ(nul.field("Content-Encoding"), "gzip, br");
    EXPECT_EQ(nul.contentLength(), 12);

    const ResponseHead crlf =
        ResponseHead::parse("HTTP/2 301 Moved\r\nLocation: /x\r\nCONTENT-LENGTH:  0 \r\n");
    EXPECT_EQ(crlf.status(), 301);
    EXPECT_EQ(crlf.field("location"), "/x");
    EXPECT_EQ(crlf.contentLength(), 0);
    // A 301 takes no body, so hasBodyStatus is false even though a Content-Length of 0 is given.
    EXPECT_FALSE(crlf.hasBodyStatus());

    // A status line that does not parse, or a Content-Length with trailing non-digits, yields -1
    // rather than a partial number.
    EXPECT_EQ(ResponseHead::parse("garbage\r\n").status(), -1);
    EXPECT_EQ(ResponseHead::parse("HTTP/1.1 2x0 OK").status(), -1);
    EXPECT_EQ(ResponseHead::parse("HTTP/1.1 200 OK\nContent-Length: 1x").contentLength(), -1);
}

// parse returns the stored bytes still gzip-encoded. The encoding is reported separately in
// contentEncoding for the caller to decode.
TEST(ChromiumSimpleCacheTest, ReadsAnEntry) {
    const auto entry = ChromiumSimpleCache::parse(chromiumPage().file());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->url, "https://site.example/about/contact.html");
    EXPECT_TRUE(entry->ordinary);
    EXPECT_EQ(entry->contentEncoding, "gzip");
    EXPECT_EQ(entry->body, test::gzipped(kPage));
}

// In every case the file still parses, so an entry is returned, but ordinary is false. The cases
// are: the truncated flag is set; a 301 with an empty body; a 206; and a body one byte shorter
// than its Content-Length.
TEST(ChromiumSimpleCacheTest, EntriesWithoutAWholeBodyAreNotOrdinary) {
    struct Case {
        const char* name;
        ChromiumEntry entry;
    };
    std::vector<Case> cases;
    cases.push_back({"browser marked it truncated", chromiumPage()});
    cases.back().entry.truncatedFlag = true;
    cases.push_back({"redirect", chromiumPage()});
    cases.back().entry.status = "HTTP/1.1 301 Moved Permanently";
    cases.back().entry.body.clear();
    cases.push_back({"partial content", chromiumPage()});
    cases.back().entry.status = "HTTP/1.1 206 Partial Content";
    cases.push_back({"shorter than its Content-Length", chromiumPage()});
    cases.back().entry.body.pop_back();
    cases.back().entry.bodyCrc = false;
    for (const Case& c : cases) {
        const auto entry = ChromiumSimpleCache::parse(c.entry.file());
        ASSERT_TRUE(entry) << c.name;
        EXPECT_FALSE(entry->ordinary) << c.name;
    }
}

// The key's SHA-256, the body CRC and the Content-Length may all be absent, and the entry is still
// ordinary. With no Content-Length there is no length to compare the body against.
TEST(ChromiumSimpleCacheTest, OptionalPartsMayBeMissing) {
    ChromiumEntry e = chromiumPage();
    e.keySha256 = false;
    e.bodyCrc = false;
    e.fields.pop_back(); // no Content-Length
    const auto entry = ChromiumSimpleCache::parse(e.file());
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->ordinary);
    EXPECT_EQ(entry->body, e.body);
}

// Every proper prefix is refused, from the empty string up to one byte short of the whole file.
TEST(ChromiumSimpleCacheTest, EveryCutOrDamageIsRefused) {
    const std::string file = chromiumPage().file();
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(ChromiumSimpleCache::parse(file.substr(0, size))) << "cut to " << size;
    // The body and the response info are guarded by checksums, the layout
    // by the magic numbers of the header and the two end records.
    const ChromiumEntry page = chromiumPage();
    // The offsets assume this layout: header, then key, then body, then the body's end record. The
    // response info follows, and the final end record fills the last kEofSize bytes of the file.
    const std::size_t bodyAt = ChromiumSimpleCache::kHeaderSize + page.key().size();
    const std::size_t eof1At = bodyAt + page.body.size();
    const std::size_t eof0At = file.size() - ChromiumSimpleCache::kEofSize;
    std::vector<std::size_t> guarded;
    // The first 8 bytes of the header and of each end record are the magic numbers named in the
    // comment above.
    for (std::size_t at = 0; at < 8; ++at)
        guarded.insert(guarded.end(), {at, eof1At + at, eof0At + at});
    for (std::size_t at = bodyAt; at < eof1At; ++at)
        guarded.push_back(at);
    // These are the response info bytes between the two end records. The 32 bytes just before the
    // final end record are left out of the guarded set.
    for (std::size_t at = eof1At + ChromiumSimpleCache::kEofSize; at < eof0At - 32; ++at)
        guarded.push_back(at);
    for (std::size_t at : guarded) {
        std::string damaged = file;
        // XOR with 0x21 always changes the byte, so each damaged copy differs from the file in
        // exactly one position.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
        EXPECT_FALSE(ChromiumSimpleCache::parse(damaged)) << "byte " << at;
    }
}

// For a key with the "1/0/_dk_" prefix, urlOfKey takes the last space-separated part; a key
// without the prefix is returned whole. An entry file name is 16 lowercase hex digits followed by
// "_0" only.
TEST(ChromiumSimpleCacheTest, KeysAndFileNames) {
    EXPECT_EQ(ChromiumSimpleCache::urlOfKey("1/0/_dk_http://a.example http://a.example "
                                            "http://a.example/x.html"),
              "http://a.example/x.html");
    EXPECT_EQ(ChromiumSimpleCache::urlOfKey("http://a.example/old-style.html"),
              "http://a.example/old-style.html");
    EXPECT_TRUE(ChromiumSimpleCache::isEntryFileName("94db9c9dabd07479_0"));
    EXPECT_FALSE(ChromiumSimpleCache::isEntryFileName("94db9c9dabd07479_1"));
    EXPECT_FALSE(ChromiumSimpleCache::isEntryFileName("94db9c9dabd07479_s"));
    EXPECT_FALSE(ChromiumSimpleCache::isEntryFileName("94DB9C9DABD07479_0"));
    EXPECT_FALSE(ChromiumSimpleCache::isEntryFileName("index"));
    EXPECT_FALSE(ChromiumSimpleCache::isEntryFileName("todelete_94db9c9dabd07479_0_1"));
}

// The hash of kChunkSize zero bytes must have 0x1826 as its low 16 bits.
TEST(FirefoxCache2Test, HashMatchesTheCachesOwnZeroChunkValues) {
    // Firefox records this as the hash of a whole chunk of zeros (a gap left
    // by a write past the end).
    EXPECT_EQ(FirefoxCache2::hash(std::string(FirefoxCache2::kChunkSize, '\0')) & 0xFFFF, 0x1826U);
    // Every tail length takes its own path through the final mixing.
    const std::string text = "0123456789abcdefghijklmnopq";
    std::vector<std::uint32_t> seen;
    for (std::size_t n = 0; n <= text.size(); ++n)
        seen.push_back(FirefoxCache2::hash(std::string_view(text).substr(0, n)));
    // Sorting puts equal hashes side by side. unique returning end therefore means all 28 prefix
    // lengths, 0 through 27, hashed to distinct values.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

// Tags are separated by commas, and ",," inside a value is an escaped comma. The tag starting with
// ":" holds the URL up to the end of the key, colons included. A key without a ":" tag, or with a
// value that never ends, gives nullopt.
TEST(FirefoxCache2Test, UrlFollowsTheTags) {
    struct Case {
        const char* name;
        const char* key;
        std::optional<std::string_view> url;
    };
    const Case cases[] = {
        {"no tags", ":http://a.example/x.txt", "http://a.example/x.txt"},
        {"anonymous", "a,:http://a.example/x.txt", "http://a.example/x.txt"},
        {"origin attributes", "O^partitionKey=%28http%2Ca.example%29,a,:http://a.example/",
         "http://a.example/"},
        {"post id", "a,~1700000000,:http://a.example/form.php", "http://a.example/form.php"},
        {"escaped comma in a value", "O^x=1,,2,:http://a.example/", "http://a.example/"},
        {"colon inside the url", "a,:http://a.example:8080/p", "http://a.example:8080/p"},
        {"no url tag", "a,p,", std::nullopt},
        {"value never ends", "O^abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirefoxCache2::urlOfKey(c.key), c.url) << c.name;
}

// Versions 2 and 3, whose files end with the offset alone, read the same as version 4.
TEST(FirefoxCache2Test, ReadsEntriesOfEachFormatVersion) {
    for (std::uint32_t version : {2U, 3U, 4U}) {
        FirefoxEntry e = firefoxPage();
        e.version = version;
        const auto entry = FirefoxCache2::parse(e.file());
        ASSERT_TRUE(entry) << version;
        EXPECT_EQ(entry->url, "https://site.example/notes.txt");
        EXPECT_TRUE(entry->ordinary);
        EXPECT_EQ(entry->contentEncoding, "");
        EXPECT_EQ(entry->body, kPage);
    }
}

// The encrypted flag alone makes parse refuse the entry, even though the bytes are plain.
TEST(FirefoxCache2Test, EncryptedEntriesAreLeftAlone) {
    FirefoxEntry e = firefoxPage();
    e.encrypted = true;
    EXPECT_FALSE(FirefoxCache2::parse(e.file()));
}

// The body spans three chunks. The stale Content-Length, which is kPage's size, is dropped so the
// body's length is not checked against it.
TEST(FirefoxCache2Test, BodiesOverSeveralChunks) {
    FirefoxEntry e = firefoxPage();
    e.body = std::string(2 * FirefoxCache2::kChunkSize + 100, 'x') + kPage;
    e.fields.pop_back();
    const auto entry = FirefoxCache2::parse(e.file());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->body, e.body);

    std::string damaged = e.file();
    // This offset lies inside the second chunk, so only that chunk's hash fails.
    damaged[FirefoxCache2::kChunkSize + 7] = 'y'; // second chunk's hash no longer fits
    EXPECT_FALSE(FirefoxCache2::parse(damaged));
}

// The alt-data element's value "1;<offset>,javascript" ends the body at the offset. The bytes
// after it are alternative data and not part of the body.
TEST(FirefoxCache2Test, AlternativeDataIsNotPartOfTheBody) {
    FirefoxEntry e = firefoxPage();
    e.body = kPage + "COMPILED-SCRIPT-BYTES";
    e.extraElements = {{"alt-data", "1;" + std::to_string(kPage.size()) + ",javascript"}};
    const auto entry = FirefoxCache2::parse(e.file());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->body, kPage);
    EXPECT_TRUE(entry->ordinary);

    // An offset past the end of the stored bytes makes parse refuse the whole entry.
    e.extraElements = {{"alt-data", "1;99999,javascript"}};
    EXPECT_FALSE(FirefoxCache2::parse(e.file()));
}

// Each of these (no response head, a 302, or a body one byte short) parses but is not ordinary.
// The status is printed to tell the cases apart.
TEST(FirefoxCache2Test, EntriesWithoutAWholeBodyAreNotOrdinary) {
    FirefoxEntry noHead = firefoxPage();
    noHead.responseHead = false;
    FirefoxEntry redirect = firefoxPage();
    redirect.status = "HTTP/1.1 302 Found";
    FirefoxEntry shortBody = firefoxPage();
    shortBody.body.pop_back();
    for (const FirefoxEntry* e : {&noHead, &redirect, &shortBody}) {
        const auto entry = FirefoxCache2::parse(e->file());
        ASSERT_TRUE(entry) << e->status;
        EXPECT_FALSE(entry->ordinary) << e->status;
    }
}

// Unlike the Chromium test, every byte of the file is guarded here. Each single-byte damage and
// each cut must be refused in both versions 3 and 4.
TEST(FirefoxCache2Test, EveryCutOrDamageIsRefused) {
    for (std::uint32_t version : {3U, 4U}) {
        FirefoxEntry e = firefoxPage();
        e.version = version;
        const std::string file = e.file();
        for (std::size_t size = 0; size < file.size(); ++size) {
            EXPECT_FALSE(FirefoxCache2::parse(file.substr(0, size)))
                << "version " << version << " cut to " << size;
        }
        for (std::size_t at = 0; at < file.size(); ++at) {
            std::string damaged = file;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
            EXPECT_FALSE(FirefoxCache2::parse(damaged)) << "version " << version << " byte " << at;
        }
    }
}

} // namespace
} // namespace kel
