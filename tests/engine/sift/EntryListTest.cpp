// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/EntryList.h"

#include "SiftTestUtil.h"

#include <gtest/gtest.h>
#include <thread>

namespace kel {
namespace {

// Each index gives a different text, so both content and order can be checked.
std::string entry(std::size_t i) {
    return "entry number " + std::to_string(i) + "@example.zz";
}

TEST(EntryList, KeepsEveryEntryInOrderAcrossSegmentBoundaries) {
    // The counts sit just below, at and just above multiples of 1024, plus one large count.
    for (const std::size_t count : {0u, 1u, 1023u, 1024u, 1025u, 2048u, 3073u, 70000u}) {
        EntryList list;
        std::vector<const char*> addresses;
        for (std::size_t i = 0; i < count; ++i)
            addresses.push_back(list.append(entry(i)).data());
        ASSERT_EQ(list.size(), count);
        std::size_t i = 0;
        for (const std::string_view e : list) {
            ASSERT_EQ(e, entry(i)) << count;
            // Entries never move once stored.
            ASSERT_EQ(list[i].data(), addresses[i]) << count;
            ++i;
        }
        EXPECT_EQ(i, count);
    }
}

TEST(EntryList, KeepsBytesExactly) {
    EntryList list;
    const std::string odd("\0\r\xFF x", 5);
    list.append(odd);
    list.append("");
    EXPECT_EQ(test::rows(list), (std::vector<std::string>{odd, ""}));
}

// The reader only indexes rows below a size it has already read, while the main thread keeps
// appending.
TEST(EntryList, ARowBelowASeenSizeCanBeReadWhileAnotherThreadAppends) {
    constexpr std::size_t kCount = 300000;
    EntryList list;
    std::atomic<bool> done{false};
    std::size_t checked = 0;
    bool allEqual = true;
    std::thread reader([&] {
        while (!done.load()) {
            const std::size_t seen = list.size();
            for (; checked < seen; ++checked)
                allEqual = allEqual && list[checked] == entry(checked);
        }
        // After done is set, one last pass covers rows appended since the reader's final check in
        // the loop.
        for (const std::size_t seen = list.size(); checked < seen; ++checked)
            allEqual = allEqual && list[checked] == entry(checked);
    });
    for (std::size_t i = 0; i < kCount; ++i)
        list.append(entry(i));
    done.store(true);
    reader.join();
    // checked and allEqual are read only after join, so the main thread sees the reader's final
    // values.
    EXPECT_EQ(checked, kCount);
    EXPECT_TRUE(allEqual);
}

} // namespace
} // namespace kel
