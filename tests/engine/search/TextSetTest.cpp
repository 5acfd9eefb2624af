#include <gtest/gtest.h>

#include <random>
#include <set>

#include "search/FindList.h"
#include "search/TextSet.h"

namespace kel {
namespace {

// Against std::set over many texts of every length class, with growth
// past the huge-page size and clears in between.
TEST(TextSet, AgreesWithAnOrderedSet) {
    std::mt19937 rng(5);
    TextSet set;
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> reference;
        std::vector<std::string> texts;
        const int count = round == 1 ? 60000 : 3000;
        for (int i = 0; i < count; ++i) {
            const std::size_t length = rng() % 3 == 0 ? 40 + rng() % 80 : rng() % 52;
            std::string text(length, 'a');
            for (char& c : text)
                c = static_cast<char>('a' + rng() % 3); // few letters: many repeats
            texts.push_back(text);
        }
        for (const std::string& text : texts) {
            const std::size_t hash = FindList::hashOf(text);
            EXPECT_EQ(set.contains(text, hash), reference.contains(text)) << text;
            EXPECT_EQ(set.insert(text, hash), reference.insert(text).second) << text;
        }
        EXPECT_EQ(set.size(), reference.size());
        set.clear();
        EXPECT_EQ(set.size(), 0U);
        EXPECT_FALSE(set.contains(texts.front(), FindList::hashOf(texts.front())));
    }
}

// Equal hashes must not make different texts equal.
TEST(TextSet, TellsTextsApartWhateverTheirHashes) {
    TextSet set;
    const std::vector<std::string> texts = {"", "a", std::string(51, 'x'), std::string(52, 'x'),
                                            std::string(200, 'y'), "a@b.zz"};
    for (const std::string& text : texts)
        EXPECT_TRUE(set.insert(text, 42));
    for (const std::string& text : texts)
        EXPECT_FALSE(set.insert(text, 42));
    EXPECT_FALSE(set.contains("b", 42));
    EXPECT_EQ(set.size(), texts.size());
}

} // namespace
} // namespace kel
