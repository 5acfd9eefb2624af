// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/BlockLineReader.h"

#include "TempTree.h"
#include "sift/LineSet.h"
#include "text/TextFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace kel {
namespace {

using test::TempTree;

// name is printed with each failure, so a failing case can be told apart inside the loops.
struct Case {
    const char* name;
    std::string bytes;
};

// The splits must be those of the line reader every other part uses.
const std::vector<Case>& cases() {
    // These cases show where lines end. CR LF and LF both end a line, and a lone CR is an ordinary
    // byte. "a\r\r\n" loses only one CR, and a final CR with no LF after it stays. The long case
    // has lines far wider than the small blocks used below.
    static const std::vector<Case> all = {
        {"CR LF", "a@b.zz\r\nc@d.zz\r\n"},
        {"LF only", "a\nb\n"},
        {"no final terminator", "a\r\nb"},
        {"empty file", ""},
        {"only a line feed", "\n"},
        {"only CR LF", "\r\n"},
        {"only a carriage return", "\r"},
        {"empty lines", "\r\n\n\r\nx\r\n\r\n"},
        {"lone CR is ordinary", "a\rb\r\n"},
        {"only one CR dropped", "a\r\r\n"},
        {"trailing CR without LF kept", "a\r"},
        {"NUL and high bytes", std::string("n\0\xFF\xC3\xA9\nz", 7)},
        {"repeated lines", "x\r\ny\r\nx\r\nx"},
        {"long line", std::string(100000, 'x') + "\r\ny\r\n" + std::string(70000, 'z')},
    };
    return all;
}

// Collects every block's lines as strings until an empty block marks the end. failed() is checked
// afterwards so that a read error cannot pass as a short file.
std::vector<std::string> readInBlocks(const std::string& path, std::size_t blockSize) {
    BlockLineReader reader(blockSize);
    std::vector<std::string> lines;
    EXPECT_EQ(reader.open(path), InputFile::Open::Ok);
    for (;;) {
        const auto& block = reader.next();
        if (block.empty())
            break;
        lines.insert(lines.end(), block.begin(), block.end());
    }
    EXPECT_FALSE(reader.failed());
    return lines;
}

TEST(BlockLineReader, SplitsLikeTheLineReaderWhateverTheBlockSize) {
    TempTree tree;
    for (const Case& c : cases()) {
        const std::string path = tree.write("f.txt", c.bytes);
        const auto expected = readLines(path);
        ASSERT_TRUE(expected.has_value());
        // A 1-byte block splits every CR LF pair across two reads. 1 << 20 is larger than every
        // case, so the whole file fits in one block.
        for (const std::size_t blockSize : {1u, 2u, 3u, 7u, 4096u, 1u << 20}) {
            EXPECT_EQ(readInBlocks(path, blockSize), *expected)
                << c.name << ", block " << blockSize;
        }
    }
}

// Long lines are kept by handing the reader's buffer to the list: what was
// kept stays whole while the reader goes on, and the lines after it too.
TEST(BlockLineReader, KeptLinesStayWholeAfterTheReaderMovesOn) {
    TempTree tree;
    for (const Case& c : cases()) {
        const std::string path = tree.write("f.txt", c.bytes);
        const auto expected = readLines(path);
        ASSERT_TRUE(expected.has_value());
        for (const std::size_t blockSize : {1u, 3u, 7u, 4096u, 1u << 20}) {
            BlockLineReader reader(blockSize);
            EntryList kept;
            ASSERT_EQ(reader.open(path), InputFile::Open::Ok);
            for (;;) {
                const auto& block = reader.next();
                if (block.empty())
                    break;
                for (const std::string_view line : block)
                    EXPECT_EQ(reader.keepIn(kept, line), line) << c.name;
            }
            // The reader is closed before the comparison, so the kept lines must not depend on its
            // buffers.
            reader.close();
            EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()), *expected)
                << c.name << ", block " << blockSize;
        }
    }
}

TEST(BlockLineReader, ReportsAFileThatFailsWhileBeingRead) {
    TempTree tree;
    // A file that vanished before it was opened has simply no lines.
    BlockLineReader gone;
    // A path that does not exist reports Missing and yields no lines, and it is not treated as a
    // failure.
    EXPECT_EQ(gone.open(tree.path("gone.txt")), InputFile::Open::Missing);
    EXPECT_TRUE(gone.next().empty());
    EXPECT_FALSE(gone.failed());

    std::filesystem::create_symlink("/proc/self/mem", tree.path("bad.txt"));
    BlockLineReader reader;
    // Opening the link succeeds; only the first read fails, so next() returns an empty block,
    // failed() turns true, and a message is set.
    ASSERT_EQ(reader.open(tree.path("bad.txt")), InputFile::Open::Ok);
    EXPECT_TRUE(reader.next().empty());
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.status().message.empty());
}

TEST(LineSet, HoldsExactlyTheLinesTheLineReaderSees) {
    TempTree tree;
    for (const Case& c : cases()) {
        const auto lines = readLines(tree.write("f.txt", c.bytes));
        ASSERT_TRUE(lines.has_value());
        // LineSet is built from the raw bytes, not from the reader, and must still count the same
        // distinct lines.
        const LineSet set(c.bytes);
        const std::set<std::string> distinct(lines->begin(), lines->end());
        EXPECT_EQ(set.size(), distinct.size()) << c.name;
        for (const std::string& line : *lines) {
            EXPECT_TRUE(set.contains(line)) << c.name;
            // Nothing but whole lines: no longer or shorter forms.
            if (!distinct.contains(line + "\r")) {
                EXPECT_FALSE(set.contains(line + "\r")) << c.name;
            }
            // The line with its first byte dropped is checked the same way; for "a\rb" that
            // shorter form is "\rb".
            if (!line.empty() && !distinct.contains(line.substr(1))) {
                EXPECT_FALSE(set.contains(line.substr(1))) << c.name;
            }
        }
    }
}

} // namespace
} // namespace kel
