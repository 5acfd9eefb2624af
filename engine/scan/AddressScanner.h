// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// Receives each candidate that passes the address rules, in text order.
class CandidateSink {
public:
    virtual ~CandidateSink() = default;
    virtual void candidate(std::string_view address) = 0;
};

// Cuts email addresses out of text, byte by byte. Only the ASCII letters,
// digits, ".", "_" and "-" are address characters, and "+" in the local
// part; every other byte (line breaks and every byte of a multi-byte
// character included) is a boundary, so scanning a whole buffer gives the
// same result as scanning each of its lines on its own. Full stops that end
// the domain are punctuation: they are consumed but not part of the address;
// so is a "+" that opens the name ("+jo@example.com" yields jo@example.com).
//
// A candidate longer than kMaxCandidate bytes (both runs and the "@",
// trailing full stops included) is no address and is rejected whole.
//
// The text may arrive in chunks of any size: bytes that may still belong
// to a candidate are carried to the next chunk, at most kMaxCandidate of
// them, so memory stays bounded and time linear whatever the runs.
class AddressScanner {
public:
    // Generous: an address has at most 254 bytes in practice.
    static constexpr std::size_t kMaxCandidate = 4096;

    void feed(std::string_view chunk, CandidateSink& sink);
    // The same, for a chunk read behind kMaxCandidate bytes of headroom in
    // the caller's buffer: the carried bytes are put into the headroom, in
    // front of the chunk, instead of the chunk being copied behind them.
    void feedAfterHeadroom(char* chunk, std::size_t size, CandidateSink& sink);
    // Ends the text: a candidate running to the very end is complete.
    void finish(CandidateSink& sink);

    // Bytes kept for the next chunk: never more than kMaxCandidate.
    std::size_t carried() const { return m_carry.size(); }

    // One complete text, for instance one line.
    static void scan(std::string_view text, CandidateSink& sink);
    // Whether a candidate is an address whose "@" stands at localLength.
    static bool isAddress(std::string_view candidate, std::size_t localLength);

private:
    std::size_t extract(std::string_view buf, bool atEnd, CandidateSink& sink);
    std::size_t keepTrailingRun(std::string_view buf, std::size_t pos, bool atEnd);
    void reset();

    std::string m_carry;
    // Resumption points inside m_carry, so that a long run is walked once.
    std::size_t m_searchFrom = 0;
    std::size_t m_pendingAt = std::string::npos;
    std::size_t m_pendingDomainEnd = 0;
    // The text before the carry ends in a dropped run of at least
    // kMaxCandidate local-part characters.
    bool m_longRunBefore = false;
    // Inside the domain of an overlong candidate, up to its terminator.
    bool m_skipping = false;
};

} // namespace kel
