// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/EncodedWords.h"

#include "base/AddressChars.h"
#include "decode/Base64Text.h"
#include "decode/QuotedPrintable.h"
#include "decode/StringSink.h"
#include "decode/Utf16Text.h"

namespace kel::decode {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AddressChars::lower(c);
    return out;
}

// Views into the field being parsed; length runs from "=?" through the closing "?=".
struct Word {
    std::string_view charset, encoding, text;
    std::size_t length = 0;
};

// Parses the encoded word at the start of text ("=?" known to be there).
bool parseWord(std::string_view text, Word& word) {
    // q1 ends the charset: an empty charset, or one longer than 78 bytes, rejects the word.
    const std::size_t q1 = text.find('?', 2);
    if (q1 == std::string_view::npos || q1 == 2 || q1 > 80)
        return false;
    const std::size_t q2 = text.find('?', q1 + 1);
    // The encoding must be a single byte between two "?".
    if (q2 != q1 + 2)
        return false;
    const std::size_t close = text.find("?=", q2 + 1);
    if (close == std::string_view::npos)
        return false;
    // Whitespace anywhere from the charset to the closing "?=" means it is no encoded word.
    for (std::size_t i = 2; i < close; ++i)
        if (isSpace(text[i]))
            return false;
    word.charset = text.substr(2, q1 - 2);
    word.encoding = text.substr(q1 + 1, 1);
    word.text = text.substr(q2 + 1, close - q2 - 1);
    word.length = close + 2;
    return true;
}

bool decodeWord(const Word& word, std::string& out) {
    std::string bytes;
    // The B or Q letter in either case; any other letter leaves the word undecoded.
    const char encoding = AddressChars::lower(word.encoding.front());
    if (encoding == 'b') {
        if (!Base64Text::decode(word.text, bytes))
            return false;
    } else if (encoding == 'q') {
        QuotedPrintable::decode(word.text, true, bytes);
    } else {
        return false;
    }
    // Anything from "*" on, such as a language tag, is dropped: "UTF-16LE*en" reads as "utf-16le".
    const std::string charset = lowerCase(word.charset.substr(0, word.charset.find('*')));
    if (charset.starts_with("utf-16") || charset.starts_with("ucs-2")) {
        StringSink utf8;
        // Only the exact names utf-16le and utf-16be fix the order; "utf-16" and the ucs-2 names
        // are left to Guess.
        Utf16Text utf16(charset == "utf-16le"   ? Utf16Text::Order::Little
                        : charset == "utf-16be" ? Utf16Text::Order::Big
                                                : Utf16Text::Order::Guess,
                        utf8);
        utf16.write(bytes);
        utf16.end();
        bytes = std::move(utf8.collected);
    }
    // Other character sets keep their bytes: only ASCII matters to an address.
    out.append(bytes);
    return true;
}

} // namespace

std::string decodeEncodedWords(std::string_view field) {
    std::string out;
    std::size_t pos = 0;
    bool afterWord = false;
    while (pos < field.size()) {
        const std::size_t start = field.find("=?", pos);
        if (start == std::string_view::npos)
            break;
        Word word;
        // Not a word: the text up to and including "=?" is copied and the scan resumes just past
        // it.
        if (!parseWord(field.substr(start), word)) {
            out.append(field.substr(pos, start + 2 - pos));
            pos = start + 2;
            afterWord = false;
            continue;
        }
        const std::string_view between = field.substr(pos, start - pos);
        bool onlySpace = true;
        for (const char c : between)
            onlySpace = onlySpace && isSpace(c);
        // Whitespace alone between two decoded words is dropped: "=?utf-8?q?a?= =?utf-8?q?b?="
        // gives "ab".
        if (!(afterWord && onlySpace))
            out.append(between);
        if (decodeWord(word, out)) {
            afterWord = true;
        } else {
            // A word that does not decode is copied whole, and since afterWord is cleared the
            // space after it is kept.
            out.append(field.substr(start, word.length));
            afterWord = false;
        }
        pos = start + word.length;
    }
    // Whatever follows the last word is copied as it stands.
    out.append(field.substr(std::min(pos, field.size())));
    return out;
}

} // namespace kel::decode
