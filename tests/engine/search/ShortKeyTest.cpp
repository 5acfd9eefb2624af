#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ShortKey.h"

namespace kel {
namespace {

TEST(ShortKey, KeepsTextsOnBothSidesOfTheInlineLimitAndTheirPosition) {
    constexpr std::size_t limit = ShortKey::kInline;
    for (std::size_t length :
         {std::size_t{0}, std::size_t{1}, limit - 1, limit, limit + 1, std::size_t{200}}) {
        const std::string text(length, 'q');
        const ShortKey key(text, 4'000'000'000U);
        EXPECT_EQ(key.view(), text) << length;
        EXPECT_EQ(key.position(), 4'000'000'000U) << length;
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
