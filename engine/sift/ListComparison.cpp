// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/ListComparison.h"

#include "base/LineHash.h"
#include "text/TextFile.h"

#include <algorithm>
#include <optional>

namespace kel {

namespace {
// How many lines ahead B's table is prefetched.
constexpr std::size_t kPrefetchAhead = 32;
// Lines of a mapped A taken at a time: about what the reader's block holds.
constexpr std::size_t kMappedBlock = 32768;
} // namespace

// Both lists exist from construction on, so newLines() and linesInB() never hand out null, even
// before start().
ListComparison::ListComparison()
    : m_newLines(std::make_shared<EntryList>()), m_foundLines(std::make_shared<EntryList>()) {}

ListComparison::~ListComparison() {
    // The thread splitting a mapped A reads members of this object, so it is ended here before
    // they go.
    stop();
}

bool ListComparison::filesGiven(const std::string& pathA, const std::string& pathB) {
    return !pathA.empty() && !pathB.empty() && fileExists(pathA) && fileExists(pathB);
}

ListComparison::Start ListComparison::start(const std::string& pathA, const std::string& pathB,
                                            bool keepLinesInB, LineKeys keys, bool mapFiles) {
    // A previous run is ended first. Its lists are replaced only further down, so a MissingFile
    // leaves them as they were.
    stop();
    m_status = IoStatus::success();
    if (!filesGiven(pathA, pathB))
        return Start::MissingFile;
    m_newLines = std::make_shared<EntryList>();
    m_foundLines = std::make_shared<EntryList>();
    m_foundCount = 0;
    m_keepLinesInB = keepLinesInB;
    m_keys = keys;

    // B is loaded whole before A is touched. A file that cannot be mapped falls back to readAll,
    // whose failure is told in m_status.
    std::shared_ptr<const MappedText> mappedB = mapFiles ? MappedText::map(pathB) : nullptr;
    std::optional<std::string> contentB;
    if (!mappedB) {
        contentB = readAll(pathB, &m_status);
        if (!contentB)
            return Start::Unreadable;
    }
    std::shared_ptr<const MappedText> mappedA = mapFiles ? MappedText::map(pathA) : nullptr;
    std::unique_ptr<BlockLineReader> readerA;
    const std::vector<std::string_view>* firstBlock = nullptr;
    if (mappedA) {
        m_mappedA = mappedA;
        m_linesA = TextLines(mappedA->bytes());
        m_newLines->keepAlive(mappedA);
        m_foundLines->keepAlive(mappedA);
        // From here A's blocks are split and keyed on another thread while B's set is built below.
        // m_keys and m_linesA are set before it starts, and it returns false once A has no lines
        // left.
        m_pipelineA = std::make_unique<BlockPipeline<KeyedBlock>>([this](KeyedBlock& block) {
            const std::vector<std::string_view>& lines = m_linesA.next(kMappedBlock);
            keyBlock(lines, block);
            return !lines.empty();
        });
    } else {
        readerA = std::make_unique<BlockLineReader>();
        // A file that vanished since the test above reads as empty. The first
        // block is read now, so that an A that cannot be read at all is refused
        // like a B that cannot.
        const bool opened = readerA->open(pathA) != InputFile::Open::Unreadable;
        // firstBlock points into the reader's own storage, which stays put when the pointer moves
        // to m_readerA.
        firstBlock = opened ? &readerA->next() : nullptr;
        if (!opened || readerA->failed()) {
            m_status = readerA->status();
            return Start::Unreadable;
        }
    }
    m_linesB = mappedB ? std::make_unique<LineSet>(std::move(mappedB), keys)
                       : std::make_unique<LineSet>(std::move(*contentB), keys);
    m_readerA = std::move(readerA);
    m_mappedA = std::move(mappedA);
    // Reader path only: the block read above is keyed now, with m_next left at 0 by stop().
    if (firstBlock != nullptr) {
        keyBlock(*firstBlock, m_ownBlock);
        m_block = &m_ownBlock;
    }
    m_status = IoStatus::success();
    return Start::Started;
}

std::string_view ListComparison::keepIn(EntryList& list, std::string_view line) {
    return m_mappedA ? list.appendKept(line) : m_readerA->keepIn(list, line);
}

void ListComparison::keyBlock(const std::vector<std::string_view>& lines, KeyedBlock& out) const {
    out.keys.clear();
    out.lines.clear();
    // Exact keys are the lines themselves, so lines stays empty. A trimmed key is only part of its
    // line, so the whole lines are kept beside the keys for the lists.
    if (m_keys.exact()) {
        for (const std::string_view line : lines)
            out.keys.push_back({line, lineHash(line)});
        return;
    }
    for (const std::string_view line : lines)
        out.keys.push_back(m_keys.hashed(line));
    out.lines = lines;
}

bool ListComparison::nextBlock() {
    m_next = 0;
    if (m_pipelineA) {
        m_block = m_pipelineA->next();
        return m_block != nullptr;
    }
    keyBlock(m_readerA->next(), m_ownBlock);
    m_block = &m_ownBlock;
    return !m_ownBlock.keys.empty();
}

std::size_t ListComparison::sortNextLines(std::size_t most) {
    if (!isRunning())
        return 0;
    // A block is fetched only when a call starts with the current one used up, so a call never
    // sorts across two blocks. With 4096 lines, m_next at 4000 and most at 200, it sorts 96.
    if (m_block == nullptr || m_next == m_block->keys.size()) {
        if (!nextBlock()) {
            // A mapped A ends only at its end, so only a failed reader leaves an error status.
            m_status = m_readerA && m_readerA->failed() ? m_readerA->status() : IoStatus::success();
            stop();
            return 0;
        }
    }
    const std::vector<HashedLine>& keys = m_block->keys;
    const std::vector<std::string_view>& lines = m_block->lines;
    const std::size_t end = std::min(keys.size(), m_next + most);
    const std::size_t sorted = end - m_next;
    for (; m_next < end; ++m_next) {
        // Prefetching runs in two stages. The slot 32 lines ahead is requested now; by the time
        // that line is 16 ahead its slot is in, so prefetchLine can read it and request the line's
        // bytes.
        if (m_next + kPrefetchAhead < keys.size())
            m_linesB->prefetch(keys[m_next + kPrefetchAhead]);
        if (m_next + kPrefetchAhead / 2 < keys.size())
            m_linesB->prefetchLine(keys[m_next + kPrefetchAhead / 2]);
        const HashedLine& key = keys[m_next];
        const std::string_view line = lines.empty() ? key.text : lines[m_next];
        if (!m_linesB->contains(key)) {
            keepIn(*m_newLines, line);
            continue;
        }
        // Found lines are counted even when they are not kept.
        ++m_foundCount;
        if (m_keepLinesInB)
            keepIn(*m_foundLines, line);
    }
    return sorted;
}

void ListComparison::stop() {
    // The thread splitting A goes first: it reads the mapping.
    m_pipelineA.reset();
    m_block = nullptr;
    m_ownBlock = KeyedBlock();
    m_next = 0;
    m_readerA.reset();
    m_mappedA.reset();
    m_linesA = TextLines();
    m_linesB.reset();
}

} // namespace kel
