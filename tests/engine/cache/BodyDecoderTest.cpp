// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/BodyDecoder.h"

#include "CacheFixtures.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

using test::brotlied;
using test::gzipped;
using test::rawDeflated;
using test::zlibDeflated;

// Plain text that every compressed case below must decode back to, byte for byte.
const std::string kPage = "<p>Write to info@shop.example or sales@shop.example</p>\n";

struct DecodeCase {
    const char* name;
    std::string stored;
    const char* encoding;
    // Empty means decode must refuse the body; a value means decode must give exactly that text.
    std::optional<std::string> decoded;
};

TEST(BodyDecoderTest, Table) {
    // Two complete gzip members back to back; the table expects their texts joined, and a failure
    // if the second member is cut short.
    const std::string twoMembers = gzipped("first part, ") + gzipped("second part");
    const std::string gz = gzipped(kPage);
    const std::string br = brotlied(kPage);
    // Codings are listed in the order they were applied, so "gzip, br" is a brotli stream around
    // gzip bytes. Names match in any case and with blanks around commas, and an unknown name
    // anywhere in the list gives nothing. Junk after a finished gzip member is accepted.
    const DecodeCase cases[] = {
        {"no coding", kPage, "", kPage},
        {"identity", kPage, "identity", kPage},
        {"gzip", gz, "gzip", kPage},
        {"x-gzip, any case", gz, "X-Gzip", kPage},
        {"gzip members in a row", twoMembers, "gzip", std::string("first part, second part")},
        {"gzip then trailing junk", gz + "\n\n", "gzip", kPage},
        {"deflate with zlib wrapper", zlibDeflated(kPage), "deflate", kPage},
        {"bare deflate", rawDeflated(kPage), "deflate", kPage},
        {"brotli", br, "br", kPage},
        {"gzip, then brotli on top", brotlied(gz), "gzip, br", kPage},
        {"blanks around codings", brotlied(gz), " gzip ,br ", kPage},
        {"gzip cut short", gz.substr(0, gz.size() - 6), "gzip", std::nullopt},
        {"gzip header only", gz.substr(0, 10), "gzip", std::nullopt},
        {"empty gzip body", "", "gzip", std::nullopt},
        {"second gzip member cut short", twoMembers.substr(0, twoMembers.size() - 3), "gzip",
         std::nullopt},
        {"brotli cut short", br.substr(0, br.size() / 2), "br", std::nullopt},
        {"not gzip at all", kPage, "gzip", std::nullopt},
        {"not brotli at all", kPage, "br", std::nullopt},
        {"unknown coding", kPage, "zstd", std::nullopt},
        {"unknown coding under a known one", gz, "compress, gzip", std::nullopt},
    };
    // The case name is printed on failure, since the table runs inside one test.
    for (const DecodeCase& c : cases)
        EXPECT_EQ(BodyDecoder::decode(c.stored, c.encoding), c.decoded) << c.name;
}

TEST(BodyDecoderTest, RefusesBodiesThatDecodeBeyondTheLimit) {
    // One MiB of zeros compresses to very little. A limit of exactly 1 << 20 still decodes, so a
    // body as large as the limit passes, while 1000 is refused for every coding.
    const std::string zeros(1 << 20, '\0');
    EXPECT_EQ(BodyDecoder::decode(gzipped(zeros), "gzip", 1 << 20), zeros);
    EXPECT_EQ(BodyDecoder::decode(gzipped(zeros), "gzip", 1000), std::nullopt);
    EXPECT_EQ(BodyDecoder::decode(zlibDeflated(zeros), "deflate", 1000), std::nullopt);
    EXPECT_EQ(BodyDecoder::decode(brotlied(zeros), "br", 1000), std::nullopt);
    // An empty coding is checked against the limit too, so an uncompressed body larger than the
    // limit is also refused.
    EXPECT_EQ(BodyDecoder::decode(zeros, "", 1000), std::nullopt);
}

} // namespace
} // namespace kel
