// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/BlockLineReader.h"
#include "sift/BlockPipeline.h"
#include "sift/EntryList.h"
#include "sift/HashedLine.h"
#include "sift/LineKeys.h"
#include "sift/LineSet.h"
#include "sift/MappedText.h"
#include "sift/TextLines.h"
#include "text/IoStatus.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

inline constexpr std::string_view kPleaseEnterFile = "Please Enter File!";

// The second filter window's engine: every line of list A, in order, goes
// to the lines in B when list B holds exactly that whole line (or one the
// same as the line keys tell), else to the new lines, one line per tick. Lines keep their bytes;
// repeats in A are sorted once per occurrence. The lists it hands out can be read from any thread.
class ListComparison {
public:
    enum class Start { Started, MissingFile, Unreadable };

    ListComparison();
    ListComparison(const ListComparison&) = delete;
    ListComparison& operator=(const ListComparison&) = delete;
    ~ListComparison();

    // Both paths given and an ordinary file behind each; the window says
    // kPleaseEnterFile otherwise.
    static bool filesGiven(const std::string& pathA, const std::string& pathB);

    // Empties both lists (as new objects), loads B and opens A. Unreadable:
    // A or B exists but cannot be opened or read from its start, see status().
    // Without keepLinesInB, A's lines in B are only counted.
    // With mapFiles, A and B are mapped where they can be (see
    // MappedText) and the lists keep A's lines where they lie.
    Start start(const std::string& pathA, const std::string& pathB, bool keepLinesInB = true,
                LineKeys keys = {}, bool mapFiles = false);
    // Sorts the next line of A. False at the end of A, or when A cannot be
    // read further (status() tells): the comparison is over.
    bool sortNextLine() { return sortNextLines(1) > 0; }
    // Sorts up to the next `most` lines of A; how many it sorted, 0 when the
    // comparison is over (as sortNextLine's false).
    std::size_t sortNextLines(std::size_t most);
    // Ends the comparison early; the lists keep what was sorted so far.
    void stop();

    bool isRunning() const { return m_readerA != nullptr || m_mappedA != nullptr; }
    const IoStatus& status() const { return m_status; }
    std::shared_ptr<const EntryList> newLines() const { return m_newLines; }   // A's lines not in B
    std::shared_ptr<const EntryList> linesInB() const { return m_foundLines; } // A's lines in B
    std::size_t linesInBCount() const { return m_foundCount; }

private:
    // A's lines with their keys hashed, and the lines themselves when
    // those are not their keys.
    struct KeyedBlock {
        std::vector<HashedLine> keys;
        std::vector<std::string_view> lines;
    };
    // A is read by one of these while running: a reader, or a mapping whose
    // blocks are split and hashed on another thread, from before B's set is
    // built on.
    std::unique_ptr<BlockLineReader> m_readerA;
    std::shared_ptr<const MappedText> m_mappedA;
    TextLines m_linesA;
    std::unique_ptr<BlockPipeline<KeyedBlock>> m_pipelineA;
    KeyedBlock m_ownBlock; // the reader's
    const KeyedBlock* m_block = nullptr;
    std::size_t m_next = 0;
    LineKeys m_keys;
    void keyBlock(const std::vector<std::string_view>& lines, KeyedBlock& out) const;
    // False at the end of A.
    bool nextBlock();
    std::string_view keepIn(EntryList& list, std::string_view line);

    std::unique_ptr<LineSet> m_linesB;
    std::shared_ptr<EntryList> m_newLines;
    std::shared_ptr<EntryList> m_foundLines;
    std::size_t m_foundCount = 0;
    bool m_keepLinesInB = true;
    IoStatus m_status;
};

} // namespace kel
