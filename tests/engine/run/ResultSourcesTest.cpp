// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempTree.h"
#include "files/ResultCsv.h"
#include "run/SearchSession.h"

#include <gtest/gtest.h>
#include <string>

namespace kel {
namespace {

using test::TempTree;

struct Expected {
    std::string address;
    std::optional<std::string> firstFile; // none: no source known
    std::uint64_t count = 0;
};

void expectSources(const SearchState& state, const std::vector<Expected>& expected) {
    ASSERT_EQ(state.results.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(state.results[i], expected[i].address);
        const auto source = state.sources.at(i);
        ASSERT_EQ(source.has_value(), expected[i].firstFile.has_value()) << expected[i].address;
        if (source) {
            EXPECT_EQ(source->firstFile, *expected[i].firstFile) << expected[i].address;
            EXPECT_EQ(source->count, expected[i].count) << expected[i].address;
        }
    }
}

void runAll(SearchSession& session) {
    ASSERT_EQ(session.start(), SearchSession::StartResult::Started);
    while (session.isRunning())
        session.step();
}

// Restored results (from the settings file) keep no source; later finds of
// them are not counted either, since their earlier count is unknown.
TEST(ResultSources, FirstFileAndCountFollowTheListThroughSortAndClear) {
    TempTree tree;
    const std::string a = tree.write("a.txt", "b@x.zz A@x.zz b@x.zz old@x.zz\n");
    const std::string c = tree.write("c.txt", "a@x.zz C@y.zz\n");
    SearchState state;
    state.results.append("old@x.zz");
    state.queue = {a, c};
    SearchSession session(std::move(state));
    runAll(session);
    expectSources(
        session.state(),
        {{"old@x.zz", std::nullopt}, {"b@x.zz", a, 2}, {"a@x.zz", a, 2}, {"c@y.zz", c, 1}});

    session.state().sortResults();
    expectSources(
        session.state(),
        {{"a@x.zz", a, 2}, {"b@x.zz", a, 2}, {"c@y.zz", c, 1}, {"old@x.zz", std::nullopt}});

    session.state().removeResults({3, 1});
    expectSources(session.state(), {{"a@x.zz", a, 2}, {"c@y.zz", c, 1}});

    session.state().clearResults();
    session.state().processed.clear();
    session.state().queue = {c};
    runAll(session);
    expectSources(session.state(), {{"a@x.zz", c, 1}, {"c@y.zz", c, 1}});
}

// Addresses n0 to n69999, those with i % 3 == 0 three times: more finds than
// one merge part.
constexpr int kAddresses = 70000;
std::string partsAddress(int i) {
    return "n" + std::to_string(i) + "@parts.zz";
}
std::uint64_t partsCount(int i) {
    return i % 3 == 0 ? 3 : 1;
}
std::string partsText() {
    std::string text;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kAddresses; ++i)
            if (round == 0 || i % 3 == 0)
                text += partsAddress(i) + (i % 2 == 0 ? "\n" : " ");
    return text;
}

// A file with more finds than one merge part: each find's count reaches its
// result whichever part it lands in, and the file is named once.
TEST(ResultSources, CountsSurviveMergingInParts) {
    TempTree tree;
    const std::string file = tree.write("big.txt", partsText());
    SearchState state;
    state.queue = {file};
    SearchSession session(std::move(state));
    runAll(session);
    std::vector<Expected> expected;
    for (int i = 0; i < kAddresses; ++i)
        expected.push_back({partsAddress(i), file, partsCount(i)});
    expectSources(session.state(), expected);
}

// A stop inside the merge of a big file keeps what was merged and leaves the
// file queued. The resume reads the file again: what the stop merged is
// neither counted again nor lost, unless the file or the results changed.
TEST(ResultSources, AResumeAfterAStopInsideAMergeCountsNothingTwice) {
    enum class Between { Nothing, ResultsCleared, FileRewritten };
    for (const Between between :
         {Between::Nothing, Between::ResultsCleared, Between::FileRewritten}) {
        SCOPED_TRACE(int(between));
        TempTree tree;
        // n0@parts.zz is found in small.txt first, and again in big.txt.
        const std::string small = tree.write("small.txt", partsAddress(0));
        const std::string big = tree.write("big.txt", partsText());
        SearchState state;
        state.queue = {small, big};
        SearchSession session(std::move(state));
        // The stop comes while the second part waits, as the window's run
        // stops: no further step.
        bool stopped = false;
        session.setMergeYield([&] { return !(stopped = true); });
        ASSERT_EQ(session.start(), SearchSession::StartResult::Started);
        while (!stopped)
            session.step();
        session.finish();
        ASSERT_EQ(session.state().queue.front(), big);
        const std::int64_t stoppedRunDuplicates = session.counters().duplicates;
        const std::size_t kept = session.state().results.size();
        ASSERT_GT(kept, 1U);
        ASSERT_LT(kept, std::size_t(kAddresses));

        // n0 counts its find in small.txt too while small.txt is its first file.
        const auto expectedFor = [&](int i, bool smallFirst) {
            return Expected{partsAddress(i), i == 0 && smallFirst ? small : big,
                            partsCount(i) + (i == 0 && smallFirst ? 1 : 0)};
        };
        std::vector<Expected> expected;
        if (between == Between::ResultsCleared) {
            session.state().clearResults();
            for (int i = 0; i < kAddresses; ++i)
                expected.push_back(expectedFor(i, false));
        } else if (between == Between::FileRewritten) {
            tree.write("big.txt", "late@other.zz");
            for (int i = 0; i < int(kept); ++i)
                expected.push_back(expectedFor(i, true));
            expected.push_back({"late@other.zz", big, 1});
        } else {
            for (int i = 0; i < kAddresses; ++i)
                expected.push_back(expectedFor(i, true));
        }
        session.setMergeYield([] { return true; });
        runAll(session);
        expectSources(session.state(), expected);
        if (between == Between::Nothing) { // the repeats of big.txt, and n0 found before it
            EXPECT_EQ(stoppedRunDuplicates + session.counters().duplicates,
                      std::int64_t(2 * (kAddresses / 3 + 1) + 1));
        }
    }
}

TEST(ResultCsv, QuotesOnlyWhereNeeded) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"/plain/name.txt", "/plain/name.txt"},
        {"/a,b.txt", "\"/a,b.txt\""},
        {"/say \"hi\".txt", "\"/say \"\"hi\"\".txt\""},
        {"/line\nbreak", "\"/line\nbreak\""},
        {"/cr\rname", "\"/cr\rname\""},
        {"/t\xC3\xA9st", "/t\xC3\xA9st"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultCsv::field(c.text), c.field) << c.text;
    EXPECT_EQ(ResultCsv::row("a@b.zz", std::nullopt), "a@b.zz,,");
}

} // namespace
} // namespace kel
