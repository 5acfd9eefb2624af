// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/ListComparison.h"

#include "sift/LineHash.h"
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

ListComparison::ListComparison()
    : m_newLines(std::make_shared<EntryList>()), m_foundLines(std::make_shared<EntryList>()) {}

ListComparison::~ListComparison() = default;

bool ListComparison::filesGiven(const std::string& pathA, const std::string& pathB) {
    return !pathA.empty() && !pathB.empty() && fileExists(pathA) && fileExists(pathB);
}

ListComparison::Start ListComparison::start(const std::string& pathA, const std::string& pathB,
                                            bool keepLinesInB, LineKeys keys, bool mapFiles) {
    stop();
    m_status = IoStatus::success();
    if (!filesGiven(pathA, pathB))
        return Start::MissingFile;
    m_newLines = std::make_shared<EntryList>();
    m_foundLines = std::make_shared<EntryList>();
    m_foundCount = 0;
    m_keepLinesInB = keepLinesInB;
    m_keys = keys;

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
        m_linesA = TextLines(mappedA->bytes());
        firstBlock = &m_linesA.next(kMappedBlock);
        m_newLines->keepAlive(mappedA);
        m_foundLines->keepAlive(mappedA);
    } else {
        readerA = std::make_unique<BlockLineReader>();
        // A file that vanished since the test above reads as empty. The first
        // block is read now, so that an A that cannot be read at all is refused
        // like a B that cannot.
        const bool opened = readerA->open(pathA) != InputFile::Open::Unreadable;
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
    takeBlock(*firstBlock);
    m_status = IoStatus::success();
    return Start::Started;
}

const std::vector<std::string_view>& ListComparison::nextLinesOfA() {
    return m_mappedA ? m_linesA.next(kMappedBlock) : m_readerA->next();
}

std::string_view ListComparison::keepIn(EntryList& list, std::string_view line) {
    return m_mappedA ? list.appendKept(line) : m_readerA->keepIn(list, line);
}

void ListComparison::takeBlock(const std::vector<std::string_view>& lines) {
    m_block.clear();
    m_blockLines.clear();
    m_next = 0;
    if (m_keys.exact()) {
        for (const std::string_view line : lines)
            m_block.push_back({line, lineHash(line)});
        return;
    }
    for (const std::string_view line : lines)
        m_block.push_back(m_keys.hashed(line));
    m_blockLines = lines;
}

std::size_t ListComparison::sortNextLines(std::size_t most) {
    if (!isRunning())
        return 0;
    if (m_next == m_block.size()) {
        takeBlock(nextLinesOfA());
        if (m_block.empty()) {
            m_status = m_readerA && m_readerA->failed() ? m_readerA->status() : IoStatus::success();
            stop();
            return 0;
        }
    }
    const std::size_t end = std::min(m_block.size(), m_next + most);
    const std::size_t sorted = end - m_next;
    for (; m_next < end; ++m_next) {
        if (m_next + kPrefetchAhead < m_block.size())
            m_linesB->prefetch(m_block[m_next + kPrefetchAhead]);
        if (m_next + kPrefetchAhead / 2 < m_block.size())
            m_linesB->prefetchLine(m_block[m_next + kPrefetchAhead / 2]);
        const HashedLine& key = m_block[m_next];
        const std::string_view line = m_blockLines.empty() ? key.text : m_blockLines[m_next];
        if (!m_linesB->contains(key)) {
            keepIn(*m_newLines, line);
            continue;
        }
        ++m_foundCount;
        if (m_keepLinesInB)
            keepIn(*m_foundLines, line);
    }
    return sorted;
}

void ListComparison::stop() {
    m_block.clear();
    m_blockLines.clear();
    m_next = 0;
    m_readerA.reset();
    m_mappedA.reset();
    m_linesA = TextLines();
    m_linesB.reset();
}

} // namespace kel
