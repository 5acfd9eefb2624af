// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/CharacterReferences.h"

#include "base/HexDigit.h"
#include "decode/CarryJoin.h"
#include "decode/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kel::decode {

namespace {

// A table row: the name between "&" and ";" and the text that replaces the whole reference.
struct Named {
    std::string_view name;
    std::string_view text;
};

// The names of HTML's ASCII punctuation and the few others common in
// pages; all that matters to an address is that they become characters.
constexpr std::array kNames = {
    Named{"amp", "&"},      Named{"commat", "@"}, Named{"period", "."}, Named{"lowbar", "_"},
    Named{"hyphen", "-"},   Named{"dash", "-"},   Named{"plus", "+"},   Named{"lt", "<"},
    Named{"gt", ">"},       Named{"quot", "\""},  Named{"apos", "'"},   Named{"colon", ":"},
    Named{"semi", ";"},     Named{"comma", ","},  Named{"sol", "/"},    Named{"bsol", "\\"},
    Named{"percnt", "%"},   Named{"equals", "="}, Named{"num", "#"},    Named{"excl", "!"},
    Named{"quest", "?"},    Named{"lpar", "("},   Named{"rpar", ")"},   Named{"lsqb", "["},
    Named{"rsqb", "]"},     Named{"lbrack", "["}, Named{"rbrack", "]"}, Named{"lcub", "{"},
    Named{"rcub", "}"},     Named{"lbrace", "{"}, Named{"rbrace", "}"}, Named{"verbar", "|"},
    Named{"vert", "|"},     Named{"ast", "*"},    Named{"midast", "*"}, Named{"dollar", "$"},
    Named{"grave", "`"},    Named{"Hat", "^"},    Named{"tilde", "~"},  Named{"nbsp", "\xC2\xA0"},
    Named{"NewLine", "\n"}, Named{"Tab", "\t"},   Named{"AMP", "&"},    Named{"LT", "<"},
    Named{"GT", ">"},       Named{"QUOT", "\""},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// `text` starts at "&". The result is the number of bytes the reference takes, 0 when it is not a
// reference (the caller then keeps the "&" as written), or npos when the piece ended too soon to
// tell and more text is needed. When atEnd is true, npos is never returned.
std::size_t CharacterReferences::reference(std::string_view text, bool atEnd) {
    constexpr std::size_t kUnknown = std::string_view::npos;
    std::size_t i = 1;
    if (i == text.size())
        return atEnd ? 0 : kUnknown;
    if (text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digitsFrom = i;
        std::uint32_t value = 0;
        for (; i < text.size() && i < kLongest; ++i) {
            const int d = hex ? hexDigitValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
            if (d < 0)
                break;
            // Clamping at 0x110000 keeps the running value from wrapping, however many digits come
            // before kLongest.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d),
                                            0x110000);
        }
        // The digits ran to the end of the piece below kLongest, so more may follow in the next
        // piece.
        if (i == text.size() && !atEnd && i < kLongest)
            return kUnknown;
        // No digits, as in "&#;" or "&#x", or a run reaching kLongest, is not a reference.
        if (i == digitsFrom || i >= kLongest)
            return 0;
        // The semicolon is optional here. For example, "&#64;" gives value 64, i becomes 5 past
        // the ';', "@" is appended, and 5 is returned.
        if (i < text.size() && text[i] == ';')
            ++i;
        appendUtf8(m_out, value == 0 ? 0xFFFD : value);
        return i;
    }
    while (i < text.size() && i < kLongest && isNameChar(text[i]))
        ++i;
    if (i == text.size() && !atEnd && i < kLongest)
        return kUnknown;
    // Named references need the ';'. For example, "&commat;" stops at i = 7, the name is "commat",
    // and 8 is returned.
    if (i == text.size() || text[i] != ';')
        return 0;
    const std::string_view name = text.substr(1, i - 1);
    // Names match exactly, with case kept, so "amp" and "AMP" are separate rows.
    for (const Named& n : kNames)
        if (n.name == name) {
            m_out.append(n.text);
            return i + 1;
        }
    return 0;
}

void CharacterReferences::process(std::string_view text, bool atEnd) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const void* hit = std::memchr(text.data() + pos, '&', text.size() - pos);
        const std::size_t amp =
            hit == nullptr ? text.size()
                           : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        // Text up to the next "&" is copied unchanged.
        m_out.append(text.substr(pos, amp - pos));
        if (amp == text.size())
            break;
        const std::size_t length = reference(text.substr(amp), atEnd);
        if (length == std::string_view::npos) {
            // The unfinished reference and everything after it are held in m_carry until the next
            // piece. Nothing after it is written now.
            m_carry.assign(text.substr(amp));
            return;
        }
        if (length == 0) {
            // Only the "&" is passed on, and scanning resumes just after it, so a second "&"
            // inside the rejected text is still tried.
            m_out.push_back('&');
            pos = amp + 1;
        } else {
            pos = amp + length;
        }
    }
}

void CharacterReferences::write(std::string_view text) {
    // Text with no reference in it goes on as it stands, without a copy.
    if (m_carry.empty() &&
        (text.empty() || std::memchr(text.data(), '&', text.size()) == nullptr)) {
        if (!text.empty())
            m_next.write(text);
        return;
    }
    std::string joined; // a reference cut by the end of the last piece
    // A reference held back from the last piece is read together with the start of this one.
    process(carryJoin(m_carry, text, joined), false);
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
}

void CharacterReferences::end() {
    if (!m_carry.empty()) {
        // The carry is moved out first, so it is empty while process runs. With atEnd set, every
        // reference is settled and nothing is held back again.
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        process(rest, true);
    }
    if (!m_out.empty())
        m_next.write(m_out);
    m_out.clear();
    // The next stage is ended only after the last decoded text has been written to it.
    m_next.end();
}

} // namespace kel::decode
