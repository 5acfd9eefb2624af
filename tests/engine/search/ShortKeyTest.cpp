#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ShortKey.h"

namespace kel {
namespace {

TEST(ShortKey, KeepsTextsOnBothSidesOfTheInlineLimit) {
    for (std::size_t length : {0U, 1U, 29U, 30U, 31U, 200U}) {
        const std::string text(length, 'q');
        EXPECT_EQ(ShortKey(text).view(), text) << length;
    }
}

// Enough keys that the table moves to huge pages, grows several times and
// is given back; every key must stay findable and no other text match.
TEST(ShortKey, ALargeSetFindsEveryKeyAndNothingElse) {
    std::vector<std::string> texts;
    for (int i = 0; i < 150000; ++i)
        texts.push_back("user" + std::to_string(i) + (i % 3 == 0 ? "@a-rather-long-domain-name.zz" : "@d.zz"));
    ShortKeySet set;
    for (const std::string& text : texts)
        EXPECT_TRUE(set.insert(ShortKey(text)).second);
    for (const std::string& text : texts)
        ASSERT_TRUE(set.contains(std::string_view(text))) << text;
    EXPECT_FALSE(set.contains(std::string_view("user150000@d.zz")));
    EXPECT_FALSE(set.contains(std::string_view("user1@a-rather-long-domain-name.z")));
    EXPECT_EQ(set.size(), texts.size());
}

} // namespace
} // namespace kel
