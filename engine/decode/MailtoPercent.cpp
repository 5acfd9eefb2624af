// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/MailtoPercent.h"

#include "base/AddressChars.h"
#include "base/HexDigit.h"
#include "decode/CarryJoin.h"

#include <cstring>

namespace kel::decode {

namespace {

constexpr std::string_view kScheme = "mailto";

bool endsLink(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' ||
           c == '>';
}

// Whether the bytes before a ":" spell "mailto", ignoring case.
bool schemeBefore(std::string_view before) {
    if (before.size() < kScheme.size())
        return false;
    before = before.substr(before.size() - kScheme.size());
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (AddressChars::lower(before[i]) != kScheme[i])
            return false;
    return true;
}

} // namespace

std::size_t MailtoPercent::plain(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const void* hit = std::memchr(text.data() + pos, ':', text.size() - pos);
        if (hit == nullptr)
            break;
        const auto colon = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::string_view before = text.substr(0, colon);
        std::string joined;
        if (before.size() < kScheme.size()) {
            joined = m_tail + std::string(before);
            before = joined;
        }
        m_out.append(text.substr(pos, colon + 1 - pos));
        pos = colon + 1;
        if (schemeBefore(before)) {
            m_inLink = true;
            return pos;
        }
    }
    m_out.append(text.substr(pos));
    return text.size();
}

std::size_t MailtoPercent::link(std::string_view text, std::size_t pos, bool atEnd) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (endsLink(c)) {
            m_inLink = false;
            return pos;
        }
        if (c == '%') {
            if (!atEnd && pos + 3 > text.size()) {
                m_carry.assign(text.substr(pos));
                return text.size();
            }
            const int hi = pos + 1 < text.size() ? hexDigitValue(text[pos + 1]) : -1;
            const int lo = pos + 2 < text.size() ? hexDigitValue(text[pos + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                m_out.push_back(static_cast<char>(hi * 16 + lo));
                pos += 3;
                continue;
            }
        }
        m_out.push_back(c);
        ++pos;
    }
    return pos;
}

void MailtoPercent::write(std::string_view text) {
    std::string joined;
    text = carryJoin(m_carry, text, joined);
    std::size_t pos = 0;
    while (pos < text.size())
        pos = m_inLink ? link(text, pos, false) : plain(text, pos);
    // Keep the last bytes, in case the next piece begins with the ":".
    if (text.size() >= kScheme.size()) {
        m_tail.assign(text.substr(text.size() - kScheme.size()));
    } else {
        m_tail.append(text);
        if (m_tail.size() > kScheme.size())
            m_tail.erase(0, m_tail.size() - kScheme.size());
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void MailtoPercent::end() {
    if (!m_carry.empty()) {
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        link(rest, 0, true);
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
    m_next.end();
}

} // namespace kel::decode
