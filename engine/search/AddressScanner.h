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
// digits, ".", "_" and "-" are address characters; every other byte
// (line breaks and every byte of a multi-byte character included) is a
// boundary, so scanning a whole buffer gives the same result as scanning
// each of its lines on its own.
//
// The text may arrive in chunks of any size: bytes that may still belong
// to a candidate are carried to the next chunk, so memory stays bounded by
// the chunk size plus the longest run of address characters.
class AddressScanner {
public:
    void feed(std::string_view chunk, CandidateSink& sink);
    // Ends the text: a candidate running to the very end is complete.
    void finish(CandidateSink& sink);

    // One complete text, for instance one line.
    static void scan(std::string_view text, CandidateSink& sink);
    // Whether a candidate is an address whose "@" stands at localLength.
    static bool isAddress(std::string_view candidate, std::size_t localLength);

private:
    std::size_t extract(std::string_view buf, bool atEnd, CandidateSink& sink);
    void reset();

    std::string m_carry;
    // Resumption points inside m_carry, so that a long run is walked once.
    std::size_t m_searchFrom = 0;
    std::size_t m_pendingAt = std::string::npos;
    std::size_t m_pendingDomainEnd = 0;
};

} // namespace kel
