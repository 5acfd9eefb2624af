// SPDX-License-Identifier: GPL-3.0-or-later
// The address scanner fed in chunks of random sizes, copied behind its
// carry or read behind headroom, finds what scanning the whole text at once
// finds, in the same order; a scanner used again after finish() starts
// afresh.
#include "FuzzSupport.h"
#include "scan/AddressScanner.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class Collector final : public kel::CandidateSink {
public:
    void candidate(std::string_view address) override { finds.emplace_back(address); }
    std::vector<std::string> finds;
};

// The first two bytes choose the chunk sizes (a largest size and a seed); an
// empty chunk now and then.
std::vector<std::string> scanInChunks(kel::AddressScanner& scanner, std::string_view text,
                                      unsigned maxChunk, unsigned seed, bool headroom = false) {
    constexpr std::size_t kHeadroom = kel::AddressScanner::kMaxCandidate;
    std::vector<char> buffer(kHeadroom + maxChunk + 1);
    Collector sink;
    unsigned state = seed * 2654435761u + 1;
    while (!text.empty()) {
        state = state * 1103515245u + 12345u;
        if ((state & 0x700u) == 0)
            scanner.feed({}, sink);
        const std::size_t n =
            std::min<std::size_t>(1 + (state >> 16) % (maxChunk + 1), text.size());
        if (headroom) {
            std::memcpy(buffer.data() + kHeadroom, text.data(), n);
            scanner.feedAfterHeadroom(buffer.data() + kHeadroom, n, sink);
        } else {
            scanner.feed(text.substr(0, n), sink);
        }
        text.remove_prefix(n);
    }
    scanner.finish(sink);
    return sink.finds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::fuzz::InputCursor in(kel::fuzz::bytesOf(data, size));
    const unsigned maxChunk = in.byte();
    const unsigned seed = in.byte();
    const std::string_view text = in.rest();

    Collector whole;
    kel::AddressScanner::scan(text, whole);
    for (const std::string& find : whole.finds)
        kel::fuzz::check(find.find('@') != std::string::npos, "a find without @");

    kel::AddressScanner scanner;
    kel::fuzz::check(scanInChunks(scanner, text, maxChunk, seed) == whole.finds,
                     "chunked scan differs from the whole-text scan");
    kel::fuzz::check(scanInChunks(scanner, text, 1 + maxChunk / 4, seed + 1) == whole.finds,
                     "a reused scanner differs from the whole-text scan");
    kel::AddressScanner reading;
    kel::fuzz::check(scanInChunks(reading, text, maxChunk, seed, true) == whole.finds,
                     "a scan read behind headroom differs from the whole-text scan");
    return 0;
}
