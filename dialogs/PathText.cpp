// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PathText.h"

#include "decode/Utf8.h"

#include <cstdint>

namespace kel {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00; // + the byte, 0x80 to 0xFF
constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of s and its code
// point; 0 when s does not start with one (overlong forms, surrogates and
// values beyond U+10FFFF are not valid).
std::size_t validSequence(std::string_view s, char32_t& code) {
    // pathText calls this only while bytes remain, so s[0] always exists.
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads C0 and C1 could only start overlong two-byte forms and leads above F4 only values
    // beyond U+10FFFF, so they fall to the else branch along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the input is not valid; its bytes are then kept one at a
    // time.
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!isContinuation(c))
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800, so it gives
    // 0; F4 90 80 80 decodes to 0x110000 and is rejected by the upper bound.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

// Only U+DC80 to U+DCFF count, the range that bytes 0x80 to 0xFF map to; a byte below 0x80 is
// always valid on its own and never kept.
bool isKeptByte(char16_t u) {
    return u >= kKeptByteBase + 0x80 && u <= kKeptByteBase + 0xFF;
}

} // namespace

QString pathText(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = validSequence(bytes, code);
        // Only the first byte is kept, and scanning resumes at the next one, so valid text after a
        // bad byte still decodes: "A" followed by byte FF gives "A" then U+DCFF.
        if (length == 0) {
            text.append(QChar(char16_t(kKeptByteBase + static_cast<unsigned char>(bytes[0]))));
            bytes.remove_prefix(1);
            continue;
        }
        // Code points above U+FFFF take two UTF-16 units: U+1F600 becomes D83D DE00.
        if (code < 0x10000) {
            text.append(QChar(char16_t(code)));
        } else {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string pathBytes(QStringView text) {
    std::string bytes;
    // Three bytes per unit covers the worst case: a single unit needs at most three UTF-8 bytes,
    // and a surrogate pair gives four bytes for two units.
    bytes.reserve(std::size_t(text.size()) * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A real pair is checked first, so a low surrogate in the kept-byte range that ends a pair
        // is encoded as part of its code point, not as a byte.
        const bool pairs = QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                           QChar::isLowSurrogate(text[i + 1].unicode());
        if (pairs) {
            decode::appendUtf8(bytes, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (isKeptByte(u)) {
            bytes += char(u - kKeptByteBase);
        } else if (QChar::isSurrogate(u)) {
            // Lone surrogates that pathText never makes are written as U+FFFD, bytes EF BF BD.
            decode::appendUtf8(bytes, kReplacement); // no name's text holds one
        } else {
            decode::appendUtf8(bytes, u);
        }
    }
    return bytes;
}

QString shownText(QStringView text) {
    QString shown = text.toString();
    // The same pair test as pathBytes: paired surrogates are skipped over, and every unpaired one,
    // kept bytes included, is swapped one-for-one for U+FFFD, so the length does not change.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < shown.size() &&
            QChar::isLowSurrogate(shown[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            shown[i] = QChar(kReplacement);
    }
    return shown;
}

QString shownPath(std::string_view bytes) {
    return shownText(pathText(bytes));
}

} // namespace kel
