// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/ResultSources.h"

#include <algorithm>

namespace kel {

void ResultSources::record(const std::vector<std::uint32_t>& positions,
                           const std::vector<std::uint64_t>& counts, std::size_t firstNew,
                           std::string_view file) {
    // Results before firstNew that were never recorded (restored from the settings file) get
    // kNoFile and a count of 0, so that each index here matches the same position in the result
    // list.
    padTo(firstNew);
    // The file's name is looked up only once a new result needs it, so a part that brings nothing
    // new adds no name.
    std::uint32_t fileIndex = kNoFile;
    // The counts of known results lie anywhere in the list: each is
    // prefetched some finds before it is added to.
    constexpr std::size_t kAhead = 16;
    // Positions at or past this size are new results about to be pushed, so they have no count to
    // prefetch.
    const std::size_t known = m_count.size();
    for (std::size_t i = 0; i < std::min(kAhead, positions.size()); ++i)
        if (positions[i] < known)
            __builtin_prefetch(&m_count[positions[i]]);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i + kAhead < positions.size() && positions[i + kAhead] < known)
            __builtin_prefetch(&m_count[positions[i + kAhead]]);
        const std::uint32_t at = positions[i];
        // When counts is shorter than positions, each find past its end counts as one occurrence.
        const std::uint64_t count = i < counts.size() ? counts[i] : 1;
        // A result recorded before only gains this part's occurrences; its first file stays as it
        // was.
        if (at < m_count.size()) {
            m_count[at] += count;
            continue;
        }
        if (fileIndex == kNoFile)
            fileIndex = fileIndexOf(file);
        // Fills any gap before at, so that the push below lands exactly at index at.
        padTo(at);
        m_firstFile.push_back(fileIndex);
        m_count.push_back(count);
    }
}

std::optional<ResultSources::Source> ResultSources::at(std::size_t position) const {
    if (position >= m_count.size() || m_firstFile[position] == kNoFile)
        return std::nullopt;
    return Source{m_files[m_firstFile[position]], m_count[position]};
}

// Moves entry order[i] to position i, cycle by cycle: no second copy of
// millions of entries.
void ResultSources::reorder(const std::vector<std::uint32_t>& order) {
    // Every former position named in order needs an entry before any is moved.
    padTo(order.size());
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        const std::uint32_t file = m_firstFile[start];
        const std::uint64_t count = m_count[start];
        // Example, order = {2,0,1}: entry 0 is saved, slot 0 takes entry 2, slot 2 takes entry 1,
        // and the cycle closes at slot 1 with the saved entry 0.
        std::size_t to = start;
        while (order[to] != start) {
            m_firstFile[to] = m_firstFile[order[to]];
            m_count[to] = m_count[order[to]];
            placed[to] = true;
            to = order[to];
        }
        m_firstFile[to] = file;
        m_count[to] = count;
        placed[to] = true;
    }
}

void ResultSources::removeAt(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end());
    std::size_t kept = 0;
    auto gone = positions.begin();
    // Only recorded positions are walked, so a removed position past them has nothing to drop.
    for (std::size_t i = 0; i < m_count.size(); ++i) {
        if (gone != positions.end() && *gone == i) {
            ++gone;
            continue;
        }
        m_firstFile[kept] = m_firstFile[i];
        m_count[kept] = m_count[i];
        ++kept;
    }
    m_firstFile.resize(kept);
    m_count.resize(kept);
}

void ResultSources::clear() {
    m_files.clear();
    m_firstFile.clear();
    m_count.clear();
}

// A stream comes in many pieces: its name is kept once.
std::uint32_t ResultSources::fileIndexOf(std::string_view file) {
    // Only the last name is compared: pieces of one stream arriving in a row share one index, but
    // a file named again after another gets a new entry.
    if (m_files.empty() || m_files.back() != file)
        m_files.emplace_back(file);
    return static_cast<std::uint32_t>(m_files.size() - 1);
}

// Results that came from elsewhere (the settings file) have no source.
void ResultSources::padTo(std::size_t size) {
    if (m_count.size() < size) {
        m_firstFile.resize(size, kNoFile);
        m_count.resize(size, 0);
    }
}

} // namespace kel
