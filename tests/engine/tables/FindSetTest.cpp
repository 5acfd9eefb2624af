// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindSet.h"

#include "tables/FindList.h"
#include "tables/FindTable.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kel {
namespace {

// A file's finds as the scan keeps them: stable texts, by position.
struct KeptFinds {
    std::deque<std::string> texts;
    FindCounts counts;

    auto keep() {
        return [this](std::string_view text) {
            texts.emplace_back(text);
            return std::pair{std::string_view(texts.back()),
                             static_cast<std::uint32_t>(texts.size() - 1)};
        };
    }
    auto textAt() {
        return [this](std::uint32_t position) {
            return std::string_view(texts[position]);
        };
    }
};

std::size_t hashOf(std::string_view text) {
    return FindList::hashOf(text);
}

// count distinct addresses: name0@domain, name1@domain, ...
std::deque<std::string> addresses(int count, const std::string& name, const std::string& domain) {
    std::deque<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(name + std::to_string(i) + "@" + domain);
    return texts;
}

template <typename Table> void expectBothSidesOfTheInlineLimit() {
    constexpr std::size_t limit = Table::kInline;
    Table table;
    KeptFinds kept;
    for (const std::size_t length :
         {std::size_t{1}, limit - 1, limit, limit + 1, std::size_t{300}}) {
        const std::string text(length, 'q');
        std::string other = text;
        other.back() = 'r';
        EXPECT_TRUE(table.add(text, hashOf(text), 1, kept.counts, kept.keep())) << length;
        EXPECT_FALSE(table.add(text, hashOf(text), 1, kept.counts, kept.keep())) << length;
        EXPECT_TRUE(table.add(other, hashOf(other), 1, kept.counts, kept.keep())) << length;
    }
    table.handRepeatsTo(kept.counts);
    for (std::size_t position = 0; position < kept.texts.size(); ++position)
        EXPECT_EQ(kept.counts.of(position), position % 2 == 0 ? 2U : 1U) << kept.texts[position];
}

TEST(FindTable, TellsTextsApartOnBothSidesOfTheInlineLimit) {
    expectBothSidesOfTheInlineLimit<FindTable<32>>();
    expectBothSidesOfTheInlineLimit<FindTable<64>>();
}

// Enough finds that the tables grow several times (or fill the room made
// at once) and, with a low limit on wide slots, move to narrow ones: every
// find keeps its position and its count, and nothing else matches.
TEST(FindSet, KeepsEveryPositionAndCountThroughGrowthAndNarrowing) {
    struct Case {
        std::size_t wideSlots;
        std::size_t reserved;
    };
    for (const auto [wideSlots, reserved] :
         {Case{1024, 0}, Case{FindSet::kWideSlotsAtMost, 0}, Case{1024, 150000},
          Case{FindSet::kWideSlotsAtMost, 150000}, Case{FindSet::kWideSlotsAtMost, 1000000}}) {
        SCOPED_TRACE(testing::Message() << wideSlots << " wide slots, room for " << reserved);
        FindSet set(wideSlots);
        set.reserve(reserved);
        KeptFinds kept;
        std::deque<std::string> texts;
        for (int i = 0; i < 150000; ++i)
            texts.push_back("user" + std::to_string(i) +
                            (i % 3 == 0 ? "@a-rather-long-domain-name-here.zz" : "@d.zz"));
        // Text i is found i % 5 + 1 times, in rounds over all texts.
        for (std::size_t round = 0; round < 5; ++round) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (round <= i % 5) {
                    ASSERT_EQ(set.add(texts[i], hashOf(texts[i]), 1, kept.counts, kept.keep(),
                                      kept.textAt()),
                              round == 0);
                }
            }
        }
        set.handRepeatsTo(kept.counts);
        EXPECT_EQ(set.narrowed(), wideSlots == 1024);
        ASSERT_EQ(kept.texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_EQ(kept.texts[i], texts[i]);
            ASSERT_EQ(kept.counts.of(i), i % 5 + 1) << texts[i];
        }
        const std::string absent = "user1@a-rather-long-domain-name-here.z";
        EXPECT_TRUE(set.add(absent, hashOf(absent), 1, kept.counts, kept.keep(), kept.textAt()));
    }
}

// A slot counts repeats in 32 bits; more go to the file's counts at once.
TEST(FindSet, CountsRepeatsBeyondThirtyTwoBits) {
    constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
    for (const std::uint64_t more : {k32 - 2, k32 - 1, k32, k32 + 5, std::uint64_t{1} << 40}) {
        FindSet set;
        KeptFinds kept;
        const std::string text = "a@b.cc";
        set.add(text, hashOf(text), 3, kept.counts, kept.keep(), kept.textAt());
        set.add(text, hashOf(text), more, kept.counts, kept.keep(), kept.textAt());
        set.add(text, hashOf(text), 1, kept.counts, kept.keep(), kept.textAt());
        set.handRepeatsTo(kept.counts);
        EXPECT_EQ(kept.counts.of(0), 3 + more + 1) << more;
    }
}

TEST(FindTable, ClearGivesBackTheMemoryOfALargeTable) {
    FindTable<32> table;
    KeptFinds kept;
    const std::size_t empty = table.capacity();
    for (int i = 0; i < 200000; ++i) {
        const std::string text = "u" + std::to_string(i) + "@x.y";
        table.add(text, hashOf(text), 1, kept.counts, kept.keep());
    }
    ASSERT_GT(table.capacity(), 200000U);
    table.clear();
    EXPECT_EQ(table.capacity(), empty);
    EXPECT_EQ(table.size(), 0U);
}

TEST(FindSet, ClearForgetsEveryFind) {
    FindSet set(1024);
    KeptFinds kept;
    const std::deque<std::string> texts = addresses(5000, "someone", "example-domain.test");
    for (const std::string& text : texts)
        set.add(text, hashOf(text), 1, kept.counts, kept.keep(), kept.textAt());
    ASSERT_TRUE(set.narrowed());
    set.clear();
    EXPECT_FALSE(set.narrowed());
    EXPECT_EQ(set.size(), 0U);
    for (const std::string& text : texts)
        ASSERT_TRUE(set.add(text, hashOf(text), 1, kept.counts, kept.keep(), kept.textAt()))
            << text;
}

// Repeats handed on after every round, the set growing and moving to
// narrow slots between rounds: each hand-on gives what was counted since the
// one before, whatever slot a find has moved to.
TEST(FindSet, HandsOnTheRepeatsSinceTheLastTimeThroughGrowthAndNarrowing) {
    FindSet set(1024);
    KeptFinds kept;
    const std::deque<std::string> texts = addresses(100000, "reader", "list.zz");
    // In round r, the first (r + 1) fifths of the texts are found once more.
    for (std::size_t round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < texts.size() * (round + 1) / 5; ++i)
            set.add(texts[i], hashOf(texts[i]), 1, kept.counts, kept.keep(), kept.textAt());
        set.handRepeatsTo(kept.counts);
    }
    ASSERT_TRUE(set.narrowed());
    ASSERT_EQ(kept.texts.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(kept.counts.of(i), 5 - i * 5 / texts.size()) << texts[i];
}

// A growth that finds the stop flag set gives up after its first part: the
// set then takes nothing more, keeps no find twice, counts no find more often
// than it was added, and is whole again once cleared.
TEST(FindSet, AGrowthStoppedPartWayTakesNothingMoreUntilCleared) {
    const std::atomic<bool> stop{true};
    FindSet set;
    KeptFinds kept;
    std::deque<std::string> texts;
    std::size_t refused = 0;
    for (int i = 0; i < 1000000 && refused == 0; ++i) {
        texts.push_back("member" + std::to_string(i) + "@club.zz");
        const std::string& text = texts.back();
        if (!set.add(text, hashOf(text), 2, kept.counts, kept.keep(), kept.textAt(), &stop))
            refused = texts.size();
    }
    ASSERT_NE(refused, 0U) << "no growth was stopped";
    ASSERT_TRUE(set.partial());
    EXPECT_EQ(kept.texts.size(), refused - 1);
    EXPECT_FALSE(set.add(texts.front(), hashOf(texts.front()), 1, kept.counts, kept.keep(),
                         kept.textAt(), &stop));
    const std::string other = "late@club.zz";
    EXPECT_FALSE(set.add(other, hashOf(other), 1, kept.counts, kept.keep(), kept.textAt(), &stop));
    EXPECT_EQ(kept.texts.size(), refused - 1);
    set.handRepeatsTo(kept.counts);
    for (std::size_t i = 0; i < kept.texts.size(); ++i) {
        ASSERT_EQ(kept.texts[i], texts[i]);
        ASSERT_LE(kept.counts.of(i), 2U) << texts[i];
    }

    set.clear();
    EXPECT_FALSE(set.partial());
    KeptFinds again;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts)
            set.add(text, hashOf(text), 1, again.counts, again.keep(), again.textAt());
    }
    set.handRepeatsTo(again.counts);
    ASSERT_EQ(again.texts.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(again.counts.of(i), 2U) << texts[i];
}

} // namespace
} // namespace kel
