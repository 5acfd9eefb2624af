// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/TextLines.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace kel {
namespace {

// A line as the reference split gives it: its text without terminator and whether it holds an at
// sign.
struct Line {
    std::string text;
    bool hasAt;
    bool operator==(const Line&) const = default;
};

// Split one byte at a time by the rules the readers follow.
std::vector<Line> plainSplit(const std::string& text) {
    std::vector<Line> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            line += text[i];
            continue;
        }
        // Only the one carriage return before the line feed is dropped, so "a\r\r\n" gives the
        // line "a\r".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back({line, line.find('@') != std::string::npos});
        line.clear();
    }
    // Text after the last line feed is a line only if not empty, so "a\n" gives one line and ""
    // gives none.
    if (!line.empty())
        lines.push_back({line, line.find('@') != std::string::npos});
    return lines;
}

// Texts of line feeds, carriage returns, "@" and letters at every place
// within and across 16-byte spans, taken in blocks of every size.
TEST(TextLines, SplitsAndFindsTheAtSignAsAPlainSplit) {
    // A fixed seed makes every round the same from run to run.
    std::mt19937 random(7);
    // Line feeds and at signs appear twice, so they come up more often than letters.
    const std::string alphabet = "\n\n\r@@abcdefgh";
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 120, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const std::vector<Line> expected = plainSplit(text);
        // most caps the lines one next call may return: one, a few, or more than any text holds.
        for (const std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            TextLines plain(text);
            TextLines withAt(text);
            std::vector<Line> lines;
            std::vector<std::string_view> plainLines;
            std::vector<std::uint8_t> hasAt;
            for (;;) {
                const std::vector<std::string_view>& block = withAt.next(most, hasAt);
                ASSERT_EQ(block.size(), hasAt.size());
                ASSERT_LE(block.size(), most);
                // The reader asked for no flags must give the same lines, and its empty last block
                // adds nothing.
                const std::vector<std::string_view>& same = plain.next(most);
                plainLines.insert(plainLines.end(), same.begin(), same.end());
                if (block.empty())
                    break;
                for (std::size_t i = 0; i < block.size(); ++i)
                    lines.push_back({std::string(block[i]), hasAt[i] != 0});
            }
            EXPECT_EQ(lines, expected) << "most " << most << ", text \"" << text << "\"";
            ASSERT_EQ(plainLines.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(plainLines[i], expected[i].text);
        }
    }
}

} // namespace
} // namespace kel
