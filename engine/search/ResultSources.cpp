/*
 * Keeps, beside the result list, the file each result was first found in and its find count,
 * indexed by result position. record adds one file's finds, at reads one back, and reorder and
 * clear must follow every sort and clear of the list so that positions stay aligned. m_firstFile
 * and m_count are always resized together.
 */
#include "search/ResultSources.h"

namespace kel {

void ResultSources::record(const std::vector<std::uint32_t>& positions,
                           const std::vector<std::uint64_t>& counts, std::size_t firstNew,
                           std::string_view file) {
    // Positions below firstNew that were never recorded get kNoFile and count 0.
    padTo(firstNew);
    std::uint32_t fileIndex = kNoFile;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::uint32_t at = positions[i];
        const std::uint64_t count = i < counts.size() ? counts[i] : 1;
        // Example: 5 tracked positions and positions {2, 5} with counts {3, 1}: position 2 gains
        // 3, then 5 is appended with count 1.
        if (at < m_count.size()) {
            m_count[at] += count;
            continue;
        }
        // The name is stored only on this file's first new result, so a file that adds nothing
        // keeps no name.
        if (fileIndex == kNoFile)
            fileIndex = fileIndexOf(file);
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

void ResultSources::reorder(const std::vector<std::uint32_t>& order) {
    // Padding first makes every former position readable; new position i takes what former
    // position order[i] had.
    padTo(order.size());
    std::vector<std::uint32_t> files(order.size());
    std::vector<std::uint64_t> counts(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        files[i] = m_firstFile[order[i]];
        counts[i] = m_count[order[i]];
    }
    m_firstFile = std::move(files);
    m_count = std::move(counts);
}

void ResultSources::clear() {
    m_files.clear();
    m_firstFile.clear();
    m_count.clear();
}

// A stream comes in many pieces: its name is kept once.
std::uint32_t ResultSources::fileIndexOf(std::string_view file) {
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
