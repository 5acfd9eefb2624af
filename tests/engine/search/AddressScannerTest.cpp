/*
 * Tests AddressScanner's candidate rules and shows that how the text is handed over does not
 * change them. Text is passed three ways: in one call to the static scan, fed in chunks through
 * feed and then closed with finish, or cut into lines that are each scanned whole. Collect
 * receives every candidate in the order the scanner reports it. A table of single lines fixes what
 * is found. Random and very long texts check that chunked and line-by-line scans agree with the
 * whole scan.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/AddressScanner.h"

namespace kel {
namespace {

// Keeps a string copy of each candidate, in arrival order.
class Collect final : public CandidateSink {
public:
    void candidate(std::string_view address) override { found.emplace_back(address); }
    std::vector<std::string> found;
};

std::vector<std::string> scanWhole(std::string_view text) {
    Collect sink;
    AddressScanner::scan(text, sink);
    return sink.found;
}

// substr clamps the last chunk, so a text of 5 bytes in chunks of 2 is fed as 2, 2 and 1 bytes.
// finish comes once after the last feed, so a candidate that reaches the end of the text is
// reported as well.
std::vector<std::string> scanInChunks(std::string_view text, std::size_t chunk) {
    Collect sink;
    AddressScanner scanner;
    for (std::size_t i = 0; i < text.size(); i += chunk)
        scanner.feed(text.substr(i, chunk), sink);
    scanner.finish(sink);
    return sink.found;
}

// Splits at each line feed and drops one carriage return before it. The loop runs while start <=
// size, so the part after the last line feed is scanned too, even when it is empty. For the text
// "a\n" the lines are "a" and "". Setting start to lf + 1 past the end stops the loop.
std::vector<std::string> scanLineByLine(std::string_view text) {
    std::vector<std::string> all;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        std::string_view line = text.substr(start, lf - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        for (auto& a : scanWhole(line))
            all.push_back(a);
        start = lf + 1;
    }
    return all;
}

// Unlike the file scans, the scanner reports addresses with their case as written.
struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> found; // as they stand in the text (case kept)
};

// A local part starts after a plus, percent, equals, apostrophe, slash, colon or non-ASCII byte. A
// trailing dot, hyphen, underscore or digit drops the candidate instead of being trimmed off. An
// "@" after a domain ends that domain and is used up, so no second candidate starts there.
const std::vector<Case> kCases = {
    {"three separated", "a1@b.zz, c2@d.zz; e3@f.zz", {"a1@b.zz", "c2@d.zz", "e3@f.zz"}},
    {"colon is a boundary", "mailto:Jo@Cd.ZZ", {"Jo@Cd.ZZ"}},
    {"plus", "jo+x@cd.zz", {"x@cd.zz"}},
    {"percent", "jo%y@cd.zz", {"y@cd.zz"}},
    {"equals", "jo=z@cd.zz", {"z@cd.zz"}},
    {"apostrophe", "jo'w@cd.zz", {"w@cd.zz"}},
    {"slash", "jo/v@cd.zz", {"v@cd.zz"}},
    {"trailing dot", "ab@cd.zz.", {}},
    {"trailing hyphen", "ab@cd.zz-", {}},
    {"trailing underscore", "ab@cd.zz_", {}},
    {"trailing digit", "ab@cd.zz2", {}},
    {"empty domain", "ab@", {}},
    {"domain without a dot", "jo@localhost", {}},
    {"domain starting with a dot", "jo@.cd.zz", {}},
    {"empty name", "@cd.zz", {}},
    {"name leading dot", ".ab@cd.zz", {}},
    {"name leading underscore", "_ab@cd.zz", {}},
    {"name leading hyphen", "-ab@cd.zz", {}},
    {"double dots kept", "j..o@cd..zz", {"j..o@cd..zz"}},
    {"dot before at kept", "jo.@cd.zz", {"jo.@cd.zz"}},
    {"hyphens around label kept", "jo@-cd-.zz", {"jo@-cd-.zz"}},
    {"at terminator consumed", "ab@cd.zz@ef.zz", {"ab@cd.zz"}},
    {"first candidate fails, second at consumed", "a@b@c.dd", {}},
    {"utf8 letter is a boundary", "Jos\xC3\xA9@cd.zz", {}},
    {"after utf8 letter hyphen", "\xC3\xA9-jo@cd.zz", {}},
    {"shortest address", "a@b.c", {"a@b.c"}},
    {"digit first", "9a@b.cd", {"9a@b.cd"}},
    {"angle brackets", "Name <Jo.Doe@Mail.Example.ZZ>", {"Jo.Doe@Mail.Example.ZZ"}},
    {"empty line", "", {}},
    {"no at", "plain words only", {}},
    {"lone at", "@", {}},
    {"at at", "@@", {}},
    {"at at address", "x@@ab.cd", {}},
    {"retina image name", "logo@2x.png", {"logo@2x.png"}},
    {"css media", "@media screen", {}},
    {"lone CR is a boundary", "ab@cd.zz\rx@y.zz", {"ab@cd.zz", "x@y.zz"}},
    {"NUL is a boundary", std::string("ab@cd.zz\0ef@gh.ij", 17), {"ab@cd.zz", "ef@gh.ij"}},
    {"high byte is a boundary", "ab\xFF" "cd@ef.gh", {"cd@ef.gh"}},
};

TEST(AddressScanner, FindsWhatTheRulesAllow) {
    for (const Case& c : kCases)
        EXPECT_EQ(scanWhole(c.line), c.found) << c.name;
}

// Chunk sizes of 1, 2, 3 and 5 put a boundary inside every part of these short lines. A chunk of
// 64 holds any of them whole.
TEST(AddressScanner, ChunkBoundariesChangeNothing) {
    for (const Case& c : kCases)
        for (std::size_t chunk : {1U, 2U, 3U, 5U, 64U})
            EXPECT_EQ(scanInChunks(c.line, chunk), c.found) << c.name << " chunk " << chunk;
}

// Random text over a small alphabet rich in address characters, "@" and
// line breaks: the whole-buffer scan, the line-by-line scan and chunked
// scans of any size must agree.
TEST(AddressScanner, WholeBufferEqualsLineByLineAndChunked) {
    // "@" appears three times and "\n" twice, so candidates and line breaks are frequent.
    const std::string alphabet = "aZ9.-_@@@ \n\r\n,:+\xC3\xA9";
    std::mt19937 rng(12345);
    // The fixed seed makes all 300 texts the same on every run. Their lengths run from 0 to 399
    // bytes.
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = rng() % 400;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[rng() % alphabet.size()];
        const auto whole = scanWhole(text);
        ASSERT_EQ(scanLineByLine(text), whole) << text;
        for (std::size_t chunk : {1U, 7U, 31U, 1000U})
            ASSERT_EQ(scanInChunks(text, chunk), whole) << text << " chunk " << chunk;
    }
}

// The local part and domain span many 4096-byte chunks. The find must still be one candidate of
// 100000 + 1 + 50000 + 3 = 150004 bytes: the "@" and ".zz" counted, the "x " before and " y" after
// left out.
TEST(AddressScanner, LongRunsAcrossManySmallChunks) {
    const std::string local(100000, 'a');
    const std::string text = "x " + local + "@" + std::string(50000, 'b') + ".zz y";
    const auto found = scanInChunks(text, 4096);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].size(), local.size() + 1 + 50000 + 3);
}

} // namespace
} // namespace kel
