// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/AddressScanner.h"

#include "base/AddressChars.h"
#include "scan/WideAddressChars.h"

#include <algorithm>
#include <cstring>

namespace kel {

namespace {
bool localChar(char c) {
    return AddressChars::isLocalChar(static_cast<unsigned char>(c));
}
constexpr std::size_t kMax = AddressScanner::kMaxCandidate;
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
    if (m_skipping) {
        const std::size_t end = WideAddressChars::domainEnd(data, 0, n);
        if (end == n)
            return n;
        m_skipping = false;
        pos = end + 1;
        searchFrom = pos;
    }
    for (;;) {
        std::size_t at = 0;
        std::size_t localStart = 0;
        std::size_t localLength = 0; // saturates above kMax
        std::size_t domainEnd = 0;
        if (m_pendingAt != std::string::npos) {
            at = m_pendingAt;
            domainEnd = m_pendingDomainEnd;
            localLength = at;
            m_pendingAt = std::string::npos;
        } else {
            const void* hit =
                searchFrom < n ? std::memchr(data + searchFrom, '@', n - searchFrom) : nullptr;
            if (hit == nullptr)
                return keepTrailingRun(buf, pos, atEnd);
            at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            // Walk left no further than the bound: a longer run is no address.
            const std::size_t floor = at - std::min(at - pos, kMax);
            localStart = WideAddressChars::localStart(data, floor, at);
            localLength = at - localStart;
            if (localStart == 0 && m_longRunBefore)
                localLength += kMax;
            else if (localStart > pos && localStart == floor && localChar(data[localStart - 1]))
                localLength = kMax + 1;
            domainEnd = at + 1;
        }
        domainEnd = WideAddressChars::domainEnd(data, domainEnd, n);
        const std::size_t length = localLength + (domainEnd - at);
        if (domainEnd == n && !atEnd) {
            m_searchFrom = 0;
            if (length > kMax) {
                m_skipping = true;
                m_longRunBefore = false;
                return n;
            }
            m_pendingAt = at - localStart;
            m_pendingDomainEnd = n - localStart;
            m_longRunBefore = false; // a long run before would have made it overlong
            return localStart;
        }
        if (length <= kMax) {
            std::size_t end = domainEnd;
            while (end > at + 1 && data[end - 1] == '.')
                --end;
            // A "+" that opens the name is punctuation (a diff's added
            // line, a list bullet); one inside it stays.
            std::size_t begin = localStart;
            while (begin < at && data[begin] == '+')
                ++begin;
            const std::string_view candidate = buf.substr(begin, end - begin);
            if (isAddress(candidate, at - begin))
                sink.candidate(candidate);
        }
        pos = domainEnd + 1;
        searchFrom = pos;
        m_longRunBefore = false;
        if (pos >= n) {
            m_searchFrom = 0;
            return n;
        }
    }
}

// No "@" from pos on: keeps the run of local-part characters at the end,
// which an "@" in the next chunk may still need, unless it is already too
// long to belong to an address.
std::size_t AddressScanner::keepTrailingRun(std::string_view buf, std::size_t pos, bool atEnd) {
    const std::size_t n = buf.size();
    m_searchFrom = 0;
    if (atEnd)
        return n;
    const std::size_t floor = n - std::min(n - pos, kMax);
    const std::size_t keep = WideAddressChars::localStart(buf.data(), floor, n);
    if (n - keep >= kMax || (keep == 0 && m_longRunBefore)) {
        m_longRunBefore = true;
        return n;
    }
    if (keep > 0)
        m_longRunBefore = false;
    m_searchFrom = n - keep;
    return keep;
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

void AddressScanner::feedAfterHeadroom(char* chunk, std::size_t size, CandidateSink& sink) {
    char* const begin = chunk - m_carry.size();
    std::memcpy(begin, m_carry.data(), m_carry.size());
    const std::string_view text(begin, m_carry.size() + size);
    const std::size_t keep = extract(text, false, sink);
    m_carry.assign(text.substr(keep));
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
    m_longRunBefore = false;
    m_skipping = false;
}

void AddressScanner::scan(std::string_view text, CandidateSink& sink) {
    AddressScanner scanner;
    scanner.extract(text, true, sink);
}

} // namespace kel
