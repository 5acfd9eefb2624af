// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/AddressScanner.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kel {
namespace {

// Keeps each reported candidate in the order it arrived, with its letter case as found.
class Collect final : public CandidateSink {
public:
    void candidate(std::string_view address) override { found.emplace_back(address); }
    std::vector<std::string> found;
};

std::vector<std::string> scanWhole(std::string_view text) {
    Collect sink;
    // A single call over the whole text, with no carry from one call to the next.
    AddressScanner::scan(text, sink);
    return sink.found;
}

// Fed in chunks both ways a reader may feed them: copied behind the carry,
// and read behind headroom that takes the carry; the two must agree.
std::vector<std::string> scanInChunks(std::string_view text, std::size_t chunk) {
    // The in-place scanner reads each part behind kMax spare bytes, which is room for the longest
    // carry it may move in front of the new data.
    constexpr std::size_t headroom = AddressScanner::kMaxCandidate;
    Collect copied, inPlace;
    AddressScanner copying, reading;
    // Sized for a full chunk; the last part may be shorter and only its own length is passed.
    std::vector<char> buffer(headroom + chunk);
    for (std::size_t i = 0; i < text.size(); i += chunk) {
        const std::string_view part = text.substr(i, chunk);
        copying.feed(part, copied);
        std::memcpy(buffer.data() + headroom, part.data(), part.size());
        reading.feedAfterHeadroom(buffer.data() + headroom, part.size(), inPlace);
    }
    // finish flushes whatever candidate is still carried when the text ends.
    copying.finish(copied);
    reading.finish(inPlace);
    EXPECT_EQ(inPlace.found, copied.found);
    return copied.found;
}

std::vector<std::string> scanLineByLine(std::string_view text) {
    std::vector<std::string> all;
    std::size_t start = 0;
    // The "<=" also scans the empty piece after a trailing newline; start runs past the end only
    // after the last piece.
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        std::string_view line = text.substr(start, lf - start);
        // Only one CR directly before the LF is dropped, so a lone CR elsewhere stays in the line.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        for (auto& a : scanWhole(line))
            all.push_back(a);
        start = lf + 1;
    }
    return all;
}

constexpr std::size_t kMax = AddressScanner::kMaxCandidate;

struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> found; // as they stand in the text (case kept)
};

// The bound cases are built so the candidate's length is exact: kMax - 6 letters plus "@bc.de" (6
// bytes) is exactly kMax and is kept, one more letter makes kMax + 1 and is dropped, and a
// trailing full stop also counts toward the bound even though it would be stripped.
const std::vector<Case> kCases = {
    {"three separated", "a1@b.zz, c2@d.zz; e3@f.zz", {"a1@b.zz", "c2@d.zz", "e3@f.zz"}},
    {"colon is a boundary", "mailto:Jo@Cd.ZZ", {"Jo@Cd.ZZ"}},
    {"plus in the name", "jo+x@cd.zz", {"jo+x@cd.zz"}},
    {"sub-address", "name.surname+news@example.com", {"name.surname+news@example.com"}},
    {"several plus", "a+b+c@example.com", {"a+b+c@example.com"}},
    {"plus first is punctuation", "+jo@example.com", {"jo@example.com"}},
    {"plus after a space", "write +jo@cd.zz", {"jo@cd.zz"}},
    {"added line of a diff", "+alice@example.com\n-bob@example.com", {"alice@example.com"}},
    {"plus bullet before a sub-address", "++ann+news@cd.zz", {"ann+news@cd.zz"}},
    {"plus alone before at", "+@cd.zz", {}},
    {"plus then a dot stays rejected", "+.jo@cd.zz", {}},
    {"dot then plus stays rejected", ".+jo@cd.zz", {}},
    {"plus before at", "jo+@cd.zz", {"jo+@cd.zz"}},
    {"plus in the domain is a boundary", "jo@exa+mple.com", {}},
    {"plus terminator consumed", "a@b.cd+x@e.fg", {"a@b.cd", "x@e.fg"}},
    {"percent", "jo%y@cd.zz", {"y@cd.zz"}},
    {"equals", "jo=z@cd.zz", {"z@cd.zz"}},
    {"apostrophe", "jo'w@cd.zz", {"w@cd.zz"}},
    {"slash", "jo/v@cd.zz", {"v@cd.zz"}},
    {"trailing dot", "ab@cd.zz.", {"ab@cd.zz"}},
    {"sentence end", "Please write to bob@example.com.", {"bob@example.com"}},
    {"ellipsis", "bob@example.com...", {"bob@example.com"}},
    {"two sentences", "Mail bob@example.com. Or Jo@cd.zz.\n", {"bob@example.com", "Jo@cd.zz"}},
    {"dot after hyphen", "bob@example.com-.", {}},
    {"dot after digit", "bob@example.com2.", {}},
    {"dots only", "ab@...", {}},
    {"dot after dotless domain", "jo@localhost.", {}},
    {"dot after one-dot domain start", "jo@.cd.", {}},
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
    {"high byte is a boundary",
     "ab\xFF"
     "cd@ef.gh",
     {"cd@ef.gh"}},
    {"candidate of the bound",
     std::string(kMax - 6, 'a') + "@bc.de",
     {std::string(kMax - 6, 'a') + "@bc.de"}},
    {"one byte over the bound", std::string(kMax - 5, 'a') + "@bc.de", {}},
    {"over the bound by its full stops", std::string(kMax - 6, 'a') + "@bc.de.", {}},
    {"long name makes no suffix address", "x " + std::string(3 * kMax, 'a') + "@bc.de y", {}},
    {"long name with plus", std::string(3 * kMax, 'a') + "+jo@bc.de", {}},
    {"long domain", "jo@" + std::string(3 * kMax, 'b') + ".de", {}},
    {"long domain then address", "jo@" + std::string(3 * kMax, 'b') + ".de x@y.zz", {"x@y.zz"}},
    {"overlong terminator consumed", std::string(2 * kMax, 'a') + "@bc.de@fg.hi", {}},
    {"after a long run", std::string(2 * kMax, 'a') + " jo@cd.zz", {"jo@cd.zz"}},
    {"long run without at", std::string(2 * kMax, 'a'), {}},
};

TEST(AddressScanner, FindsWhatTheRulesAllow) {
    // Streamed prints the case name, so a failure shows which row broke.
    for (const Case& c : kCases)
        EXPECT_EQ(scanWhole(c.line), c.found) << c.name;
}

TEST(AddressScanner, ChunkBoundariesChangeNothing) {
    for (const Case& c : kCases)
        for (std::size_t chunk : {1U, 2U, 3U, 5U, 64U})
            EXPECT_EQ(scanInChunks(c.line, chunk), c.found) << c.name << " chunk " << chunk;
}

// Random text over a small alphabet rich in address characters, "@" and
// line breaks: the whole-buffer scan, the line-by-line scan and chunked
// scans of any size must agree.
TEST(AddressScanner, WholeBufferEqualsLineByLineAndChunked) {
    // "@" appears three times to make it more common; the two bytes of é are drawn independently,
    // so lone high bytes occur too.
    const std::string alphabet = "aZ9.-_@@@ \n\r\n,:+\xC3\xA9";
    // A fixed seed makes each round's text the same on every run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = rng() % 400;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[rng() % alphabet.size()];
        const auto whole = scanWhole(text);
        ASSERT_EQ(scanLineByLine(text), whole) << text;
        // 1000 is longer than any text here (at most 399 bytes), so that case is a single feed.
        for (std::size_t chunk : {1U, 7U, 31U, 1000U})
            ASSERT_EQ(scanInChunks(text, chunk), whole) << text << " chunk " << chunk;
    }
}

TEST(AddressScanner, LongRunsAcrossManySmallChunks) {
    const std::string local(2000, 'a');
    // Traced: the address is 2000 letters, "@", 2000 letters and ".zz", or 4004 bytes, and spans
    // about 14 chunks of 300, so it must be pieced together from the carry.
    const std::string text = "x " + local + "@" + std::string(2000, 'b') + ".zz y";
    const auto found = scanInChunks(text, 300);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].size(), local.size() + 1 + 2000 + 3);
}

// Runs around the bound in random chunkings: the same finds as one scan.
TEST(AddressScanner, RunsNearTheBoundInAnyChunking) {
    std::mt19937 rng(777);
    const std::vector<std::string> pieces = {"@", "@b.cd", ".", "+", " ", "\n", "x@y.zz", "."};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 6; ++i) {
            if (rng() % 2 != 0)
                text.append(kMax - 8 + rng() % 16, "ab._-+"[rng() % 6]);
            text += pieces[rng() % pieces.size()];
        }
        const auto whole = scanWhole(text);
        // One small chunking and one large one per round, each with its size drawn at random.
        for (std::size_t chunk : {1U + rng() % 50, 1000U + rng() % 5000})
            ASSERT_EQ(scanInChunks(text, chunk), whole) << "round " << round << " chunk " << chunk;
    }
}

// 64 MiB of letters in 1 MiB chunks: nothing beyond the bound is kept, and
// a long run does not make a suffix of it into an address.
TEST(AddressScanner, KeepsNoMoreThanTheBoundOfARun) {
    Collect sink;
    AddressScanner scanner;
    const std::string letters(1 << 20, 'a');
    for (int i = 0; i < 64; ++i) {
        // After each 1 MiB feed the carry must stay within kMax instead of growing with the run.
        scanner.feed(letters, sink);
        ASSERT_LE(scanner.carried(), kMax);
    }
    scanner.feed("@bc.de and jo@cd.zz", sink);
    scanner.finish(sink);
    EXPECT_EQ(sink.found, std::vector<std::string>{"jo@cd.zz"});

    AddressScanner domains;
    // The same check for a run in the domain part: "jo@" starts a candidate whose domain then
    // grows past the bound.
    domains.feed("jo@", sink);
    for (int i = 0; i < 64; ++i) {
        domains.feed(letters, sink);
        ASSERT_LE(domains.carried(), kMax);
    }
    domains.feed(".zz x@y.zz", sink);
    domains.finish(sink);
    // The sink is shared with the first scan, so its find is still first in the list.
    EXPECT_EQ(sink.found, (std::vector<std::string>{"jo@cd.zz", "x@y.zz"}));
}

} // namespace
} // namespace kel
