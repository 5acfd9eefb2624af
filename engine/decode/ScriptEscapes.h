// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"

#include <string>
#include <string_view>

namespace kel::decode {

// Decodes the escapes of JSON and JavaScript strings, so that what a script
// says is scanned rather than how it is spelled: "\u0040" is an "@" and
// "\u003e" a ">", a surrogate pair of "\u" escapes one character, "\xHH" the
// character HH; "\n", "\t", "\r", "\b", "\f", "\v", "\/", "\"", "\'" and
// "\\" stand for theirs. Any other backslash stays as it stands. In a page
// only the text between "<script" and "</script" is a script.
class ScriptEscapes final : public TextSink {
public:
    enum class Scope { Whole, ScriptElements };

    ScriptEscapes(Scope scope, TextSink& next);

    void write(std::string_view text) override;
    void end() override;

    // Whether a lower-case file extension names a script ("js", "mjs") or
    // JSON ("json").
    static bool isScriptExtension(std::string_view ext);
    // Whether a lower-case media type without parameters is JavaScript or
    // JSON ("application/json", "text/javascript", "application/ld+json" ...).
    static bool isScriptType(std::string_view type);

    // Longest escape decoded: a surrogate pair, "\uD83D\uDE00".
    static constexpr std::size_t kLongest = 12;

private:
    // Decodes the escape at the start of text (which begins with a
    // backslash); returns its length, 0 when it is none, npos when text ends
    // too soon to tell.
    std::size_t escape(std::string_view text, bool atEnd);
    // Whether text begins with the tag that changes the scope; npos when it
    // ends too soon to tell.
    std::size_t tagAt(std::string_view text, bool atEnd) const;
    void process(std::string_view text, bool atEnd);
    // Bytes from..to of text go on unchanged: they are passed on where they
    // stand, without a copy, until something decoded comes between.
    void pass(std::string_view text, std::size_t from, std::size_t to);
    void flushSpan();
    void sendOut();

    Scope m_scope;
    TextSink& m_next;
    bool m_inScript;
    std::string m_carry; // an escape or tag cut by the end of a piece
    std::string m_out;
    const char* m_spanBegin = nullptr;
    const char* m_spanEnd = nullptr;
};

} // namespace kel::decode
