// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/IndexedList.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace kel {
namespace {

IndexedList listOf(const std::vector<std::string>& entries) {
    IndexedList list;
    for (const std::string& entry : entries)
        list.append(entry);
    return list;
}

std::vector<std::string> itemsOf(const IndexedList& list) {
    return {list.begin(), list.end()};
}

// After a sort the index still answers for every entry, by its new place.
void expectIndexFollows(IndexedList& list) {
    for (const std::string_view entry : list)
        EXPECT_TRUE(list.contains(entry)) << entry;
    FindList again;
    for (std::size_t i = 0; i < list.size(); ++i)
        again.append(list[i], FindList::hashOf(list[i]));
    IndexedList::Positions positions;
    const std::vector<std::string> before = itemsOf(list);
    EXPECT_EQ(list.appendAllUnique(again, &positions), before.size());
    ASSERT_EQ(positions.size(), before.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(before[positions[i]], before[i]) << "entry " << i;
}

std::string lowerCopy(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct SortCase {
    const char* name;
    std::vector<std::string> entries;
    std::vector<std::string> sorted;
};

TEST(IndexedList, SortIgnoresCaseAndKeepsTheOrderOfEquals) {
    const std::vector<SortCase> cases = {
        {"case ignored, equals in list order",
         {"b@x.zz", "A@x.zz", "a@x.zz"},
         {"A@x.zz", "a@x.zz", "b@x.zz"}},
        {"the difference after eight bytes",
         {"abcdefghZ@x.zz", "abcdefghy@x.zz", "ABCDEFGHx@x.zz"},
         {"ABCDEFGHx@x.zz", "abcdefghy@x.zz", "abcdefghZ@x.zz"}},
        {"shorter before longer", {"abc", "ab", "abcd", ""}, {"", "ab", "abc", "abcd"}},
        {"a byte above 127 after every ASCII letter",
         {"\303a@x.zz", "za@x.zz"},
         {"za@x.zz", "\303a@x.zz"}},
        {"repeated entries stay", {"b", "a", "b", "A"}, {"a", "A", "b", "b"}},
    };
    for (const SortCase& c : cases) {
        IndexedList list = listOf(c.entries);
        const IndexedList::Positions order = list.sortIgnoringCase();
        EXPECT_EQ(itemsOf(list), c.sorted) << c.name;
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(c.entries[order[i]], list[i]) << c.name;
        expectIndexFollows(list);
    }
}

// Against a plain stable sort of lower-cased copies, on many short texts
// that share long prefixes.
TEST(IndexedList, SortAgreesWithAStableSortOfLowerCaseCopies) {
    std::mt19937 random(7);
    const std::string letters = "aAbB.@";
    std::vector<std::string> entries(3000);
    for (std::string& entry : entries) {
        entry = "prefix";
        for (std::size_t n = random() % 6; n > 0; --n)
            entry += letters[random() % letters.size()];
    }
    std::vector<std::string> expected = entries;
    std::stable_sort(
        expected.begin(), expected.end(),
        [](const std::string& a, const std::string& b) { return lowerCopy(a) < lowerCopy(b); });
    IndexedList list = listOf(entries);
    list.sortIgnoringCase();
    EXPECT_EQ(itemsOf(list), expected);
    expectIndexFollows(list);
}

// Enough finds that the index grows many times over and look-ups run far
// ahead of each other: every find lands once, and each merged find is told
// where its text stands.
TEST(IndexedList, MergesEachFindOnceAndTellsWhereEachStands) {
    const auto address = [](std::size_t i) {
        return "someone" + std::to_string(i) +
               (i % 4 == 0 ? "@a-much-longer-domain-name.example" : "@x.zz");
    };
    FindList first;
    for (std::size_t i = 0; i < 100000; ++i)
        first.append(address(i), FindList::hashOf(address(i)));
    IndexedList list;
    EXPECT_EQ(list.appendAllUnique(first), 0U);

    // Half of them again, in another order, between as many new ones.
    std::vector<std::size_t> mixed;
    for (std::size_t i = 0; i < 100000; ++i)
        mixed.push_back(i % 2 == 0 ? i : 100000 + i);
    std::shuffle(mixed.begin(), mixed.end(), std::mt19937(7));
    FindList second;
    for (const std::size_t i : mixed)
        second.append(address(i), FindList::hashOf(address(i)));
    IndexedList::Positions positions;
    EXPECT_EQ(list.appendAllUnique(std::move(second), &positions), 50000U);
    ASSERT_EQ(list.size(), 150000U);
    ASSERT_EQ(positions.size(), mixed.size());
    for (std::size_t k = 0; k < mixed.size(); ++k)
        ASSERT_EQ(list[positions[k]], address(mixed[k])) << k;

    const IndexedList copy = list;
    const IndexedList moved = std::move(list);
    for (const std::size_t i : {std::size_t{0}, std::size_t{99999}, std::size_t{100001}}) {
        EXPECT_TRUE(copy.contains(address(i))) << i;
        EXPECT_EQ(moved.firstPositionOf(address(i)), copy.firstPositionOf(address(i))) << i;
    }
    EXPECT_FALSE(copy.contains(address(100000)));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(address(0)));
}

// A restored list may hold an entry twice: the index answers with the
// first, and after a removal with the one that is first then.
TEST(IndexedList, ARepeatedEntryIsFoundAtItsFirstPlace) {
    IndexedList list = listOf({"a@b.zz", "c@d.zz", "a@b.zz"});
    EXPECT_EQ(list.firstPositionOf("a@b.zz"), 0U);
    list.removeAt({0});
    EXPECT_EQ(list.firstPositionOf("a@b.zz"), 1U);
    EXPECT_EQ(list.firstPositionOf("c@d.zz"), 0U);
    EXPECT_EQ(list.firstPositionOf("e@f.zz"), std::nullopt);
}

// What a list does to its entries: each case changes a list of mixed
// entries (empty, short, long, repeated, one past the largest block) and
// gives the entries expected after it; the list must then hold them with
// their bytes, and the index answer for each at its first place.
TEST(IndexedList, KeepsOrderAndBytesThroughEachChange) {
    const std::string huge(5 << 20, 'h');
    const std::vector<std::string> entries = {
        "b@x.zz", "", "A@x.zz", std::string(300, 'l') + "@x.zz", "b@x.zz", huge, "a@x.zz"};
    struct Case {
        const char* name;
        void (*change)(IndexedList&);
        std::vector<std::size_t> expected; // indices into entries
    };
    const std::vector<Case> cases = {
        {"none", [](IndexedList&) {}, {0, 1, 2, 3, 4, 5, 6}},
        {"removal of the first, a repeat and the last",
         [](IndexedList& l) {
             l.removeAt({6, 0, 4});
         },
         {1, 2, 3, 5}},
        {"removal of nothing, or past the end",
         [](IndexedList& l) {
             l.removeAt({7, 100});
         },
         {0, 1, 2, 3, 4, 5, 6}},
        {"sort", [](IndexedList& l) { l.sortIgnoringCase(); }, {1, 2, 6, 0, 4, 5, 3}},
        {"sort, then removal",
         [](IndexedList& l) {
             l.sortIgnoringCase();
             l.removeAt({0, 3});
         },
         {2, 6, 4, 5, 3}},
        {"copy", [](IndexedList& l) { l = IndexedList(l); }, {0, 1, 2, 3, 4, 5, 6}},
        {"copy assigned over another list",
         [](IndexedList& l) {
             IndexedList other;
             other.append("other@x.zz");
             other = l;
             l.clear();
             l = std::move(other);
         },
         {0, 1, 2, 3, 4, 5, 6}},
        {"clear, then the same again",
         [](IndexedList& l) {
             const IndexedList before = l;
             l.clear();
             EXPECT_TRUE(l.empty());
             for (const std::string_view entry : before)
                 l.append(entry);
         },
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        IndexedList list = listOf(entries);
        c.change(list);
        std::vector<std::string> expected;
        for (const std::size_t i : c.expected)
            expected.push_back(entries[i]);
        EXPECT_EQ(itemsOf(list), expected) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto first = std::find(expected.begin(), expected.end(), expected[i]);
            EXPECT_EQ(list.firstPositionOf(expected[i]),
                      static_cast<std::size_t>(first - expected.begin()))
                << c.name << ", entry " << i;
        }
        EXPECT_EQ(list.contains("other@x.zz"), false) << c.name;
    }
}

// The views handed out stay on their bytes while the list grows by far more
// than its first blocks hold, is sorted and is moved; a copy is a list of
// its own.
TEST(IndexedList, ViewsStayValidWhileTheListGrowsSortsAndMoves) {
    IndexedList list;
    list.append("first@x.zz");
    const std::string_view first = list[0];
    FindList many;
    for (int i = 0; i < 200000; ++i) {
        const std::string text = "n" + std::to_string(i) + "@x.zz";
        many.append(text, FindList::hashOf(text));
    }
    list.appendAllUnique(many);
    const std::string_view last = list[list.size() - 1];
    list.sortIgnoringCase();
    IndexedList moved = std::move(list);
    EXPECT_EQ(first, "first@x.zz");
    EXPECT_EQ(last, "n199999@x.zz");
    EXPECT_EQ(moved[moved.firstPositionOf(first).value()].data(), first.data());

    IndexedList copy = moved;
    copy.removeAt({0});
    copy.append("copy@x.zz");
    EXPECT_EQ(moved.size(), 200001U);
    EXPECT_FALSE(moved.contains("copy@x.zz"));
    EXPECT_TRUE(moved.contains(moved[0]));
    EXPECT_FALSE(copy.contains(moved[0]));
    EXPECT_EQ(first, "first@x.zz");
}

// The list's entry is added inside the index's insertion: should adding it
// fail, the index must not name an entry that is not there.
TEST(EntryIndex, AnAdditionThatFailsLeavesTheIndexAsBefore) {
    std::vector<std::string> texts{"a@b.zz"};
    const auto textOf = [&](EntryIndex::Ref ref) {
        return std::string_view(texts[ref - 1]);
    };
    EntryIndex index;
    index.insert(texts[0], FindList::hashOf(texts[0]), textOf, [] { return 1U; });
    const std::string next = "c@d.zz";
    EXPECT_THROW(index.insert(next, FindList::hashOf(next), textOf,
                              []() -> EntryIndex::Ref { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_EQ(index.size(), 1U);
    EXPECT_EQ(index.find(next, FindList::hashOf(next), textOf), EntryIndex::kNone);
    texts.push_back(next);
    EXPECT_EQ(index.insert(next, FindList::hashOf(next), textOf, [] { return 2U; }),
              EntryIndex::kNone);
    EXPECT_EQ(index.find(next, FindList::hashOf(next), textOf), 2U);
    EXPECT_EQ(index.find(texts[0], FindList::hashOf(texts[0]), textOf), 1U);
}

} // namespace
} // namespace kel
