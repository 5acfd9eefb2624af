// SPDX-License-Identifier: GPL-3.0-or-later
#include "sift/FilterSession.h"

#include "base/LineHash.h"
#include "sift/BlockPipeline.h"
#include "sift/MappedText.h"
#include "sift/TextLines.h"
#include "text/TextFile.h"

#include <algorithm>

namespace kel {

namespace {
// How many lines ahead the found index is prefetched: enough to hide a
// memory access behind the work on the lines in between.
constexpr std::size_t kPrefetchAhead = 48;
// Lines of a mapped file taken at a time: about what the reader's block holds.
constexpr std::size_t kMappedBlock = 32768;
constexpr std::size_t kSampleBytes = 1 << 20;
} // namespace

FilterSession::FilterSession()
    : m_found(std::make_shared<EntryList>()), m_processed(std::make_shared<EntryList>()) {}

void FilterSession::setLineKeys(LineKeys keys) {
    m_keys = keys;
    m_foundIndex = LineTable(keys.ignoreCase);
}

bool FilterSession::addToQueue(std::string path) {
    if (!m_queued.insert(path).second)
        return false;
    m_queue.push_back(std::move(path));
    return true;
}

void FilterSession::removeFromQueue(const std::vector<std::string>& paths) {
    bool removed = false;
    for (const std::string& path : paths)
        removed |= m_queued.erase(path) > 0;
    if (removed)
        std::erase_if(m_queue, [&](const std::string& entry) { return !m_queued.contains(entry); });
}

void FilterSession::clearQueue() {
    m_queue.clear();
    m_queued.clear();
}

void FilterSession::clearFound() {
    m_foundIndex.clear();
    m_found = std::make_shared<EntryList>();
}

void FilterSession::clearProcessed() {
    m_processed = std::make_shared<EntryList>();
}

void FilterSession::resetCounters() {
    m_counters = {};
    m_unreadable.clear();
}

bool FilterSession::processNextFile(const ChunkHook& everyChunk) {
    if (m_queue.empty())
        return false;
    std::string path = std::move(m_queue.front());
    m_queue.pop_front();
    m_queued.erase(path);
    filterFile(path, everyChunk);
    m_processed->append(path);
    return true;
}

void FilterSession::filterFile(const std::string& path, const ChunkHook& everyChunk) {
    if (!fileExists(path))
        return;
    if (m_mapFiles && filterMapped(path, everyChunk))
        return;
    // A file that vanished since the test above simply has no lines.
    if (m_reader.open(path) == InputFile::Open::Unreadable) {
        ++m_counters.unreadableCount;
        m_unreadable.push_back(m_reader.status().message);
        return;
    }
    for (;;) {
        const std::vector<std::string_view>& lines = m_reader.next();
        if (lines.empty())
            break;
        if (m_keys.exact())
            keyLines<true>(lines, nullptr, m_keyed);
        else
            keyLines<false>(lines, nullptr, m_keyed);
        insertKeyed(m_keyed);
        if (everyChunk)
            everyChunk();
    }
    // The lines read before the failure stay offered.
    if (m_reader.failed()) {
        ++m_counters.unreadableCount;
        m_unreadable.push_back(m_reader.status().message);
    }
    m_reader.close();
}

bool FilterSession::filterMapped(const std::string& path, const ChunkHook& everyChunk) {
    std::shared_ptr<const MappedText> mapped = MappedText::map(path);
    if (!mapped)
        return false;
    m_found->keepAlive(mapped);
    m_readingMapped = true;
    // Room for as many lines as the file seems to hold, judged by its first
    // megabyte: the table then does not grow step by step through the sizes
    // below, and with the repeats it ends well under three quarters full,
    // where look-ups seldom read on past their home slot's cache line.
    const std::string_view bytes = mapped->bytes();
    const std::string_view sample = bytes.substr(0, kSampleBytes);
    const auto sampleLines =
        static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n')) + 1;
    m_foundIndex.reserve(m_foundIndex.size() + bytes.size() / sample.size() * sampleLines);
    // The next block is split and hashed on another core meanwhile.
    TextLines lines(mapped->bytes());
    BlockPipeline<KeyedLines> pipeline([&](KeyedLines& block) {
        const std::vector<std::string_view>& next = lines.next(kMappedBlock, block.hasAt);
        if (m_keys.exact())
            keyLines<true>(next, block.hasAt.data(), block);
        else
            keyLines<false>(next, block.hasAt.data(), block);
        return !next.empty();
    });
    while (const KeyedLines* block = pipeline.next()) {
        insertKeyed(*block);
        if (everyChunk)
            everyChunk();
    }
    m_readingMapped = false;
    return true;
}

template <bool Exact>
void FilterSession::keyLines(const std::vector<std::string_view>& lines, const std::uint8_t* hasAt,
                             KeyedLines& out) const {
    out.keys.clear();
    out.lines.clear();
    out.invalid = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (hasAt != nullptr ? hasAt[i] == 0 : line.find('@') == std::string_view::npos) {
            ++out.invalid;
        } else if constexpr (Exact) {
            out.keys.push_back({line, lineHash(line)});
        } else {
            out.keys.push_back(m_keys.hashed(line));
            out.lines.push_back(line);
        }
    }
}

void FilterSession::insertKeyed(const KeyedLines& block) {
    m_counters.invalidCount += block.invalid;
    const std::vector<HashedLine>& keys = block.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + kPrefetchAhead < keys.size())
            m_foundIndex.prefetchSlot(keys[i + kPrefetchAhead]);
        if (i + kPrefetchAhead / 3 < keys.size())
            m_foundIndex.prefetchLine(keys[i + kPrefetchAhead / 3]);
        addLine(keys[i], block.lines.empty() ? keys[i].text : block.lines[i]);
    }
}

void FilterSession::offerLine(std::string_view line) {
    addLine(m_keys.hashed(line), line);
}

void FilterSession::addLine(const HashedLine& key, std::string_view line) {
    if (!m_foundIndex.insert(key, [&](std::string_view) {
            // The table holds the key's part of the kept line.
            const std::string_view kept =
                m_readingMapped ? m_found->appendKept(line) : m_reader.keepIn(*m_found, line);
            return kept.substr(static_cast<std::size_t>(key.text.data() - line.data()),
                               key.text.size());
        }))
        ++m_counters.duplicateCount;
}

std::string FilterSession::summary(std::string_view lineBreak) const {
    std::string text = "Emails Found:" + std::to_string(m_found->size());
    text.append(lineBreak).append("Duplicate Emails:" + std::to_string(m_counters.duplicateCount));
    text.append(lineBreak).append("Invalid Emails:" + std::to_string(m_counters.invalidCount));
    if (m_counters.unreadableCount > 0)
        text.append(lineBreak).append("Unreadable Files:" +
                                      std::to_string(m_counters.unreadableCount));
    return text;
}

} // namespace kel
