#include "search/AddressScanner.h"

#include <cstring>

#include "search/AddressChars.h"

namespace kel {

namespace {
bool addressChar(char c) { return AddressChars::isAddressChar(static_cast<unsigned char>(c)); }
} // namespace

bool AddressScanner::isAddress(std::string_view candidate, std::size_t localLength) {
    // The name is not empty and begins with a letter or digit; the address
    // ends with a letter; the domain holds a dot and does not begin with one.
    if (localLength == 0)
        return false;
    const auto first = static_cast<unsigned char>(candidate.front());
    const auto last = static_cast<unsigned char>(candidate.back());
    if (!AddressChars::isAlnum(first) || !AddressChars::isLetter(last))
        return false;
    const std::string_view domain = candidate.substr(localLength + 1);
    return domain.find('.') != std::string_view::npos && domain.front() != '.';
}

// The extraction loop: take the first "@", widen it to the maximal runs of
// address characters on both sides, test the candidate, and go on after
// its terminator, which is consumed with it (an "@" terminator therefore
// never starts a candidate). Returns the offset from which the bytes must
// be kept for the next chunk; buf.size() when nothing is pending.
std::size_t AddressScanner::extract(std::string_view buf, bool atEnd, CandidateSink& sink) {
    const char* data = buf.data();
    const std::size_t n = buf.size();
    std::size_t pos = 0;
    std::size_t searchFrom = m_searchFrom;
    for (;;) {
        std::size_t at = 0;
        std::size_t localStart = 0;
        std::size_t domainEnd = 0;
        if (m_pendingAt != std::string::npos) {
            at = m_pendingAt;
            domainEnd = m_pendingDomainEnd;
            m_pendingAt = std::string::npos;
        } else {
            const void* hit = searchFrom < n ? std::memchr(data + searchFrom, '@', n - searchFrom) : nullptr;
            if (hit == nullptr) {
                std::size_t keep = n;
                if (!atEnd)
                    while (keep > pos && addressChar(data[keep - 1]))
                        --keep;
                m_searchFrom = n - keep;
                return keep;
            }
            at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            localStart = at;
            while (localStart > pos && addressChar(data[localStart - 1]))
                --localStart;
            domainEnd = at + 1;
        }
        while (domainEnd < n && addressChar(data[domainEnd]))
            ++domainEnd;
        if (domainEnd == n && !atEnd) {
            m_pendingAt = at - localStart;
            m_pendingDomainEnd = n - localStart;
            m_searchFrom = 0;
            return localStart;
        }
        const std::string_view candidate = buf.substr(localStart, domainEnd - localStart);
        if (isAddress(candidate, at - localStart))
            sink.candidate(candidate);
        pos = domainEnd + 1;
        searchFrom = pos;
        if (pos >= n) {
            m_searchFrom = 0;
            return n;
        }
    }
}

void AddressScanner::feed(std::string_view chunk, CandidateSink& sink) {
    if (m_carry.empty()) {
        const std::size_t keep = extract(chunk, false, sink);
        m_carry.assign(chunk.substr(keep));
        return;
    }
    m_carry.append(chunk);
    const std::size_t keep = extract(m_carry, false, sink);
    m_carry.erase(0, keep);
}

void AddressScanner::finish(CandidateSink& sink) {
    if (!m_carry.empty())
        extract(m_carry, true, sink);
    reset();
}

void AddressScanner::reset() {
    m_carry.clear();
    m_searchFrom = 0;
    m_pendingAt = std::string::npos;
    m_pendingDomainEnd = 0;
}

void AddressScanner::scan(std::string_view text, CandidateSink& sink) {
    AddressScanner scanner;
    scanner.extract(text, true, sink);
}

} // namespace kel
