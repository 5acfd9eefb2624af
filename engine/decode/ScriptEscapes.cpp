// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/ScriptEscapes.h"

#include "base/AddressChars.h"
#include "base/HexDigit.h"
#include "decode/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kel::decode {

namespace {

constexpr std::size_t kUnknown = std::string_view::npos;
constexpr std::string_view kOpen = "<script";
constexpr std::string_view kClose = "</script";

// The value of n hex digits at the start of text; -1 when they are not.
long hexValue(std::string_view text, std::size_t n) {
    if (text.size() < n)
        return -1;
    long value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = hexDigitValue(text[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

char simpleEscape(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case '/':
    case '"':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

bool startsWithIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (AddressChars::lower(text[i]) != lower[i])
            return false;
    return true;
}

} // namespace

bool ScriptEscapes::isScriptExtension(std::string_view ext) {
    return ext == "js" || ext == "mjs" || ext == "json";
}

bool ScriptEscapes::isScriptType(std::string_view type) {
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view top = type.substr(0, slash);
    const std::string_view sub = type.substr(slash + 1);
    if (top != "application" && top != "text")
        return false;
    return sub == "json" || sub.ends_with("+json") || sub == "javascript" ||
           sub == "x-javascript" || sub == "ecmascript" || sub == "x-json";
}

ScriptEscapes::ScriptEscapes(Scope scope, TextSink& next)
    : m_scope(scope), m_next(next), m_inScript(scope == Scope::Whole) {}

std::size_t ScriptEscapes::escape(std::string_view text, bool atEnd) {
    if (text.size() < 2)
        return atEnd ? 0 : kUnknown;
    const char kind = text[1];
    if (const char c = simpleEscape(kind); c != 0) {
        m_out.push_back(c);
        return 2;
    }
    if (kind == 'x') {
        if (text.size() < 4 && !atEnd)
            return kUnknown;
        const long value = hexValue(text.substr(2), 2);
        if (value < 0)
            return 0;
        appendUtf8(m_out, static_cast<std::uint32_t>(value));
        return 4;
    }
    if (kind != 'u')
        return 0;
    if (text.size() < 6 && !atEnd)
        return kUnknown;
    const long unit = hexValue(text.substr(2), 4);
    if (unit < 0)
        return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (text.size() < kLongest && !atEnd)
            return kUnknown;
        const long low = text.substr(6, 2) == "\\u" ? hexValue(text.substr(8), 4) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            appendUtf8(m_out, static_cast<std::uint32_t>(0x10000 + ((unit - 0xD800) << 10) +
                                                         (low - 0xDC00)));
            return kLongest;
        }
    }
    appendUtf8(m_out, static_cast<std::uint32_t>(unit)); // a lone surrogate becomes U+FFFD
    return 6;
}

std::size_t ScriptEscapes::tagAt(std::string_view text, bool atEnd) const {
    const std::string_view tag = m_inScript ? kClose : kOpen;
    const std::size_t known = std::min(text.size(), tag.size());
    if (!startsWithIgnoringCase(text.substr(0, known), tag.substr(0, known)))
        return 0;
    // The tag's name must end: "<scripts" is another element.
    if (text.size() <= tag.size())
        return atEnd ? (text.size() == tag.size() ? tag.size() : 0) : kUnknown;
    const char after = text[tag.size()];
    const bool endsName = after == '>' || after == '/' || after == ' ' || after == '\t' ||
                          after == '\r' || after == '\n' || after == '\f';
    return endsName ? tag.size() : 0;
}

void ScriptEscapes::process(std::string_view text, bool atEnd) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!m_inScript) {
            const void* hit = std::memchr(text.data() + pos, '<', text.size() - pos);
            const std::size_t lt =
                hit == nullptr
                    ? text.size()
                    : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
            m_out.append(text.substr(pos, lt - pos));
            if (lt == text.size())
                return;
            const std::size_t tag = tagAt(text.substr(lt), atEnd);
            if (tag == kUnknown) {
                m_carry.assign(text.substr(lt));
                return;
            }
            const std::size_t length = tag == 0 ? 1 : tag;
            m_out.append(text.substr(lt, length));
            m_inScript = tag != 0;
            pos = lt + length;
            continue;
        }
        std::size_t i = pos;
        const bool whole = m_scope == Scope::Whole;
        if (whole) {
            const void* hit = std::memchr(text.data() + pos, '\\', text.size() - pos);
            i = hit == nullptr
                    ? text.size()
                    : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        } else {
            while (i < text.size() && text[i] != '\\' && text[i] != '<')
                ++i;
        }
        m_out.append(text.substr(pos, i - pos));
        if (i == text.size())
            return;
        if (text[i] == '<') {
            const std::size_t tag = tagAt(text.substr(i), atEnd);
            if (tag == kUnknown) {
                m_carry.assign(text.substr(i));
                return;
            }
            const std::size_t length = tag == 0 ? 1 : tag;
            m_out.append(text.substr(i, length));
            m_inScript = tag == 0;
            pos = i + length;
            continue;
        }
        const std::size_t length = escape(text.substr(i), atEnd);
        if (length == kUnknown) {
            m_carry.assign(text.substr(i));
            return;
        }
        if (length == 0) {
            m_out.push_back('\\');
            pos = i + 1;
        } else {
            pos = i + length;
        }
    }
}

void ScriptEscapes::write(std::string_view text) {
    if (m_carry.empty()) {
        process(text, false);
    } else {
        std::string joined = std::move(m_carry);
        m_carry.clear();
        joined.append(text);
        process(joined, false);
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void ScriptEscapes::end() {
    if (!m_carry.empty()) {
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        process(rest, true);
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
    m_next.end();
}

} // namespace kel::decode
