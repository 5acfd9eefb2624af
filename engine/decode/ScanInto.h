// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::decode {

// The last stage: hands the decoded text to a scanner (AddressScanner and
// its CandidateSink, kept as parameters so this library needs no more of
// the search engine). Small pieces are gathered first, since the scanner
// does best with large chunks.
template <class Scanner, class Sink> class ScanInto final : public TextSink {
public:
    ScanInto(Scanner& scanner, Sink& sink) : m_scanner(scanner), m_sink(sink) {}

    void write(std::string_view text) override {
        if (m_buffer.empty() && text.size() >= kGather) {
            m_scanner.feed(text, m_sink);
            return;
        }
        m_buffer.append(text);
        if (m_buffer.size() >= kGather)
            flush();
    }

    void end() override {
        flush();
        m_scanner.finish(m_sink);
    }

private:
    static constexpr std::size_t kGather = 64 * 1024;

    void flush() {
        if (!m_buffer.empty())
            m_scanner.feed(m_buffer, m_sink);
        m_buffer.clear();
    }

    Scanner& m_scanner;
    Sink& m_sink;
    std::string m_buffer;
};

} // namespace kel::decode
