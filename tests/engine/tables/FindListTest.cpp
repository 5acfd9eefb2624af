// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/FindList.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kel {
namespace {

std::string textOf(std::size_t i) {
    return "f" + std::to_string(i) + (i % 3 == 0 ? "@a-longer-domain.example" : "@x.zz");
}

// Lists of every size around the places where the finds' storage opens a new
// chunk, small to large: each find reads back as appended, by position and
// in order, also after the finds before some point were released and after
// the list was moved.
TEST(FindList, ReadsBackEveryFindAcrossItsChunks) {
    constexpr std::size_t kSmall = 32;
    constexpr std::size_t kDoubled = (std::size_t{1} << 18) - 32; // all growing chunks
    constexpr std::size_t kLarge = std::size_t{1} << 17;
    const std::vector<std::size_t> sizes = {0,
                                            1,
                                            kSmall - 1,
                                            kSmall,
                                            kSmall + 1,
                                            kDoubled - 1,
                                            kDoubled,
                                            kDoubled + 1,
                                            kDoubled + 2 * kLarge + 5};
    for (const std::size_t size : sizes) {
        FindList list;
        for (std::size_t i = 0; i < size; ++i) {
            const std::string text = textOf(i);
            ASSERT_EQ(list.append(text, FindList::hashOf(text)), text) << size;
        }
        ASSERT_EQ(list.size(), size);
        std::size_t i = 0;
        for (const FindList::Find& f : list.items()) {
            ASSERT_EQ(f.text, textOf(i)) << size;
            ASSERT_EQ(f.hash, FindList::hashOf(textOf(i))) << size;
            ++i;
        }
        EXPECT_EQ(i, size);

        const std::size_t released = size / 2 + 1;
        list.releaseBefore(released);
        FindList moved = std::move(list);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(moved.size(), size);
        for (std::size_t k = released; k < size; ++k)
            ASSERT_EQ(moved.items()[k].text, textOf(k)) << size << ", find " << k;
        moved.releaseBefore(size);
    }
}

// The hash a find keeps is the one the tables fold a hash to: a hash given
// whole is kept folded, and one already folded is kept as it is.
TEST(FindList, KeepsTheFoldedHash) {
    const std::string text = "a@b.zz";
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {0x1234'5678'9abc'def0ULL, 0x1234'5678ULL ^ 0x9abc'def0ULL},
        {0x9abc'def0ULL, 0x9abc'def0ULL},
        {FindList::hashOf(text), FindList::hashOf(text)},
    };
    for (const auto& [given, kept] : cases) {
        FindList list;
        list.append(text, given);
        EXPECT_EQ(list.items()[0].hash, kept) << std::hex << given;
    }
    EXPECT_LT(FindList::hashOf(text), std::size_t{1} << 32);
}

} // namespace
} // namespace kel
