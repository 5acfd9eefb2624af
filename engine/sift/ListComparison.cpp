// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/ListComparison.h"

#include "base/StringHash.h"
#include "text/TextFile.h"

#include <algorithm>
#include <optional>

namespace kel {

namespace {
// How many lines ahead B's table is prefetched.
constexpr std::size_t kPrefetchAhead = 32;
} // namespace

ListComparison::ListComparison()
    : m_newLines(std::make_shared<EntryList>()), m_foundLines(std::make_shared<EntryList>()) {}

ListComparison::~ListComparison() = default;

bool ListComparison::filesGiven(const std::string& pathA, const std::string& pathB) {
    return !pathA.empty() && !pathB.empty() && fileExists(pathA) && fileExists(pathB);
}

ListComparison::Start ListComparison::start(const std::string& pathA, const std::string& pathB,
                                            bool keepLinesInB, LineKeys keys) {
    stop();
    m_status = IoStatus::success();
    if (!filesGiven(pathA, pathB))
        return Start::MissingFile;
    m_newLines = std::make_shared<EntryList>();
    m_foundLines = std::make_shared<EntryList>();
    m_foundCount = 0;
    m_keepLinesInB = keepLinesInB;
    m_keys = keys;

    std::optional<std::string> contentB = readAll(pathB, &m_status);
    if (!contentB)
        return Start::Unreadable;
    auto readerA = std::make_unique<BlockLineReader>();
    // A file that vanished since the test above reads as empty. The first
    // block is read now, so that an A that cannot be read at all is refused
    // like a B that cannot.
    const bool opened = readerA->open(pathA) != InputFile::Open::Unreadable;
    const std::vector<std::string_view>* firstBlock = opened ? &readerA->next() : nullptr;
    if (!opened || readerA->failed()) {
        m_status = readerA->status();
        return Start::Unreadable;
    }
    m_linesB = std::make_unique<LineSet>(std::move(*contentB), keys);
    m_readerA = std::move(readerA);
    takeBlock(*firstBlock);
    m_status = IoStatus::success();
    return Start::Started;
}

void ListComparison::takeBlock(const std::vector<std::string_view>& lines) {
    m_block.clear();
    m_blockLines.clear();
    m_next = 0;
    if (m_keys.exact()) {
        for (const std::string_view line : lines)
            m_block.push_back({line, StringHash{}(line)});
        return;
    }
    for (const std::string_view line : lines)
        m_block.push_back(m_keys.hashed(line));
    m_blockLines = lines;
}

std::size_t ListComparison::sortNextLines(std::size_t most) {
    if (m_readerA == nullptr)
        return 0;
    if (m_next == m_block.size()) {
        takeBlock(m_readerA->next());
        if (m_block.empty()) {
            m_status = m_readerA->failed() ? m_readerA->status() : IoStatus::success();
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
            m_readerA->keepIn(*m_newLines, line);
            continue;
        }
        ++m_foundCount;
        if (m_keepLinesInB)
            m_readerA->keepIn(*m_foundLines, line);
    }
    return sorted;
}

void ListComparison::stop() {
    m_block.clear();
    m_blockLines.clear();
    m_next = 0;
    m_readerA.reset();
    m_linesB.reset();
}

} // namespace kel
