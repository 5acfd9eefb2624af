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
    return {list.items().begin(), list.items().end()};
}

// After a sort the index still answers for every entry, by its new place.
void expectIndexFollows(IndexedList& list) {
    for (const std::string& entry : list.items())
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

// The list's entry is added inside the index's insertion: should adding it
// fail, the index must not name an entry that is not there.
TEST(PositionIndex, AnAdditionThatFailsLeavesTheIndexAsBefore) {
    std::vector<std::string> texts{"a@b.zz"};
    const auto textAt = [&](std::uint32_t position) {
        return std::string_view(texts[position]);
    };
    PositionIndex index;
    index.insert(texts[0], FindList::hashOf(texts[0]), textAt, [] { return 0U; });
    const std::string next = "c@d.zz";
    EXPECT_THROW(index.insert(next, FindList::hashOf(next), textAt,
                              []() -> std::uint32_t { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_EQ(index.size(), 1U);
    EXPECT_EQ(index.find(next, FindList::hashOf(next), textAt), PositionIndex::kNone);
    texts.push_back(next);
    EXPECT_EQ(index.insert(next, FindList::hashOf(next), textAt, [] { return 1U; }),
              PositionIndex::kNone);
    EXPECT_EQ(index.find(next, FindList::hashOf(next), textAt), 1U);
    EXPECT_EQ(index.find(texts[0], FindList::hashOf(texts[0]), textAt), 0U);
}

} // namespace
} // namespace kel
