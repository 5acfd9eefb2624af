// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kel::decode {

// The last stage: hands the decoded text to a scanner (AddressScanner and
// its CandidateSink, kept as parameters so this library needs no more of
// the search engine). Small pieces are gathered first, since the scanner
// does best with large chunks; stages before it may decode straight into
// the gathering buffer. The buffer keeps the scanner's carry room in front,
// so the gathered text is scanned where it lies.
template <class Scanner, class Sink> class ScanInto final : public TextSink {
public:
    ScanInto(Scanner& scanner, Sink& sink) : m_scanner(scanner), m_sink(sink) {}

    ~ScanInto() override {
        // A buffer of the reserved size goes to the next scan on this
        // thread: a fresh one is an allocation as large as a small file for
        // every file.
        std::vector<std::string>& spare = spareBuffers();
        if (!m_buffer.empty() && m_buffer.capacity() <= kHeadroom + kGather &&
            spare.size() < kSpareMost) {
            m_buffer.resize(kHeadroom);
            spare.push_back(std::move(m_buffer));
        }
    }
    ScanInto(const ScanInto&) = delete;
    ScanInto& operator=(const ScanInto&) = delete;

    void write(std::string_view text) override {
        // A large piece goes through the buffer too, a part at a time: fed
        // as it stands it would be copied behind the scanner's carry, and
        // a buffer that grew to it would be fresh memory for every file.
        while (!text.empty()) {
            std::string& gather = buffer();
            const std::size_t part = std::min(text.size(), kGather - std::min(kGather, gathered()));
            gather.append(text.substr(0, part));
            text.remove_prefix(part);
            appended();
        }
    }

    std::string* gatherBuffer() override { return &buffer(); }

    void appended() override {
        if (gathered() >= kGather)
            flush();
    }

    void end() override {
        flush();
        m_scanner.finish(m_sink);
    }

private:
    static constexpr std::size_t kGather = 64 * 1024;
    static constexpr std::size_t kHeadroom = Scanner::kMaxCandidate;
    static constexpr std::size_t kSpareMost = 4;

    static std::vector<std::string>& spareBuffers() {
        thread_local std::vector<std::string> spare;
        return spare;
    }

    std::string& buffer() {
        if (m_buffer.empty()) {
            std::vector<std::string>& spare = spareBuffers();
            if (!spare.empty()) {
                m_buffer = std::move(spare.back());
                spare.pop_back();
            } else {
                m_buffer.reserve(kHeadroom + kGather);
                m_buffer.resize(kHeadroom);
            }
        }
        return m_buffer;
    }

    std::size_t gathered() const { return m_buffer.empty() ? 0 : m_buffer.size() - kHeadroom; }

    void flush() {
        if (gathered() > 0)
            m_scanner.feedAfterHeadroom(m_buffer.data() + kHeadroom, gathered(), m_sink);
        if (!m_buffer.empty())
            m_buffer.resize(kHeadroom);
    }

    Scanner& m_scanner;
    Sink& m_sink;
    std::string m_buffer; // kHeadroom bytes, then the text gathered
};

} // namespace kel::decode
