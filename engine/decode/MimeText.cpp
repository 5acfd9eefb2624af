// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/MimeText.h"

#include "base/AddressChars.h"
#include "decode/EncodedWords.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::decode {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AddressChars::lower(c);
    return out;
}

bool sameIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AddressChars::lower(text[i]) != lower[i])
            return false;
    return true;
}

// line includes its terminator, so a line holding only spaces is not blank.
bool isBlankLine(std::string_view line) {
    return line == "\n" || line == "\r\n";
}

// "Name:" at the start of a line: printable ASCII up to the colon.
std::size_t headerNameLength(std::string_view line) {
    // Printable ASCII only: a space, a control byte, DEL or any byte above 127 ends the name, and
    // so does the hundredth byte.
    std::size_t i = 0;
    while (i < line.size() && i < 100 && line[i] > ' ' && line[i] < 127 && line[i] != ':')
        ++i;
    // "Subject: hi" gives 7; ":x", " x:" and a name that never meets a colon give 0.
    return i > 0 && i < line.size() && line[i] == ':' ? i : 0;
}

void assignLower(std::string& out, std::string_view text) {
    out.assign(text);
    for (char& c : out)
        c = AddressChars::lower(c);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() &&
           sameIgnoringCase(text.substr(text.size() - lower.size()), lower);
}

// One parameter of a Content-Type value, its quoted escapes undone.
void contentTypePart(std::string_view part, std::string& type, std::string& boundary,
                     std::string& charset, bool first) {
    // The first part is the media type, trimmed and lowered; later parts without "=" are ignored.
    if (first) {
        assignLower(type, trim(part));
        return;
    }
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view name = trim(part.substr(0, eq));
    std::string_view v = trim(part.substr(eq + 1));
    // Only a value quoted at both ends loses its quotes; the boundary keeps its case, the charset
    // is lowered, and a repeated parameter replaces the earlier one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    if (sameIgnoringCase(name, "boundary"))
        boundary.assign(v);
    else if (sameIgnoringCase(name, "charset"))
        assignLower(charset, v);
}

// Splits a Content-Type value into the type and its parameters.
void parseContentType(std::string_view value, std::string& type, std::string& boundary,
                      std::string& charset) {
    // A part is cut out where it stands unless a quoted backslash escape
    // needs it copied.
    std::string unescaped;
    bool quoted = false;
    bool escaped = false;
    bool first = true;
    std::size_t begin = 0;
    // The extra pass with i equal to the size closes the last part.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size()) {
            const char c = value[i];
            // Inside quotes a backslash skips the next byte, so an escaped quote neither ends the
            // quoted string nor lets a ";" split it; a trailing backslash is an ordinary byte.
            if (quoted && c == '\\' && i + 1 < value.size()) {
                escaped = true;
                ++i;
                continue;
            }
            if (c == '"')
                quoted = !quoted;
            // A ";" inside quotes belongs to the value.
            if (c != ';' || quoted)
                continue;
        }
        std::string_view part = value.substr(begin, i - begin);
        // Only a part that held an escape is copied: boundary="a\"b" becomes boundary="a"b" here,
        // and a"b once contentTypePart strips the outer quotes.
        if (escaped) {
            unescaped.clear();
            bool inQuotes = false;
            for (std::size_t k = 0; k < part.size(); ++k) {
                if (inQuotes && part[k] == '\\' && k + 1 < part.size()) {
                    unescaped.push_back(part[++k]);
                    continue;
                }
                if (part[k] == '"')
                    inQuotes = !inQuotes;
                unescaped.push_back(part[k]);
            }
            part = unescaped;
        }
        contentTypePart(part, type, boundary, charset, first);
        first = false;
        escaped = false;
        begin = i + 1;
    }
}

// Fields that name a message or a part rather than a mailbox, though their
// identifiers look like addresses: Message-ID and its kin (Resent-,
// Original-, X-Original-Message-ID ...), Content-ID, Gmail's
// X-Attachment-Id, a delivery report's Original-Envelope-Id, In-Reply-To,
// References and Usenet's Supersedes.
bool carriesIdentifiers(std::string_view name) {
    return endsWithIgnoringCase(name, "message-id") || endsWithIgnoringCase(name, "content-id") ||
           sameIgnoringCase(name, "x-attachment-id") ||
           sameIgnoringCase(name, "original-envelope-id") ||
           sameIgnoringCase(name, "in-reply-to") || sameIgnoringCase(name, "references") ||
           sameIgnoringCase(name, "supersedes");
}

// A Received field with the identifier of its "id" clause blanked out: it
// names the message in a relay's queue ("with ESMTP id <x@relay>"). The
// "for" clause and the rest stay.
std::string withoutIdClause(std::string_view field) {
    std::string out(field);
    // Starts at 1 since the word needs a byte before it; blanking never changes the field's
    // length.
    for (std::size_t i = 1; i + 2 < out.size(); ++i) {
        // "id" in either case, after whitespace or "(" and before whitespace.
        const bool word = (isSpace(out[i - 1]) || out[i - 1] == '(') &&
                          AddressChars::lower(out[i]) == 'i' &&
                          AddressChars::lower(out[i + 1]) == 'd' && isSpace(out[i + 2]);
        if (!word)
            continue;
        std::size_t j = i + 2;
        while (j < out.size() && isSpace(out[j]))
            ++j;
        // The token after it becomes spaces up to whitespace, ";" or ")": "with ESMTP id 4AbC;
        // Tue" becomes "with ESMTP id     ; Tue".
        while (j < out.size() && !isSpace(out[j]) && out[j] != ';' && out[j] != ')')
            out[j++] = ' ';
        // The scan resumes after the blanked token.
        i = j;
    }
    return out;
}

#if defined(__x86_64__)
// Where the first line after bytes[0] that begins with 'F' (when from) or
// '-' (when dash) starts, 32 bytes a step with one load each: the mask of
// line breaks, moved on by one, against the mask of the bytes that matter.
// whole when there is none in the blocks of 32 before whole; at is then
// where the blocks stopped.
__attribute__((target("avx2"))) std::size_t firstLineThatMattersWide(const char* bytes,
                                                                     std::size_t& at,
                                                                     std::size_t whole, bool from,
                                                                     bool dash) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i fromStart = _mm256_set1_epi8('F');
    const __m256i dashStart = _mm256_set1_epi8('-');
    const std::uint32_t fromBits = from ? ~0U : 0U;
    const std::uint32_t dashBits = dash ? ~0U : 0U;
    std::uint32_t carry = 0; // a line break ended the last block
    // Only whole blocks before whole are read, so no load runs past it; bytes[0] is never a hit,
    // since carry starts at 0 and the caller judges that byte itself.
    for (; at + 32 <= whole; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const auto breaks =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
        const auto starts =
            (static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, fromStart))) &
             fromBits) |
            (static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, dashStart))) &
             dashBits);
        // breaks << 1 marks each byte after a line break, and carry brings in a break at the last
        // byte of the block before: a "\n" at byte 5 and an "F" at byte 6 give at + 6.
        if (const std::uint32_t hits = (breaks << 1 | carry) & starts; hits != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(hits));
        carry = breaks >> 31;
    }
    return whole;
}

bool hasAvx2() {
    // Asked once and kept in a function-local static.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The media types that get the web-text stages in endHeaders.
bool isHtml(std::string_view type) {
    return type == "text/html" || type == "application/xhtml+xml" || type == "text/xml" ||
           type == "application/xml";
}

} // namespace

MimeText::MimeText(bool mbox, TextSink& next) : m_mbox(mbox), m_next(next), m_outlet(next) {}

bool MimeText::looksLikeMessage(std::string_view head) {
    constexpr std::array<std::string_view, 8> kMessageOnly = {
        "from",         "received",     "return-path",  "message-id",
        "mime-version", "content-type", "delivered-to", "x-mailer"};
    bool first = true;
    bool distinctive = false;
    // Complete lines are judged up to the first blank line; at least one field must be read, and
    // one of kMessageOnly among them.
    while (!head.empty()) {
        const std::size_t lf = head.find('\n');
        if (lf == std::string_view::npos)
            break; // a line cut by the end of the head is not judged
        const std::string_view line = head.substr(0, lf + 1);
        head.remove_prefix(lf + 1);
        if (isBlankLine(line))
            break;
        // A folded continuation line is skipped, though not as the first line.
        if (!first && (line[0] == ' ' || line[0] == '\t'))
            continue;
        const std::size_t name = headerNameLength(line);
        // Any other line that is no field rules the head out: "Subject: x\nhello\n" fails at its
        // second line.
        if (name == 0)
            return false;
        const std::string lower = lowerCase(line.substr(0, name));
        for (const std::string_view n : kMessageOnly)
            distinctive = distinctive || lower == n;
        first = false;
    }
    // "From: a\nSubject: b\n" passes; "Subject: x\nTo: y\n\n" has no distinctive name and fails.
    return !first && distinctive;
}

bool MimeText::looksLikeMbox(std::string_view head) {
    // The envelope line must start with "From " in exactly that case, and what follows it must
    // look like a message header.
    if (!head.starts_with("From "))
        return false;
    const std::size_t lf = head.find('\n');
    return lf != std::string_view::npos && looksLikeMessage(head.substr(lf + 1));
}

std::size_t MimeText::plainBodyLines(std::string_view bytes) const {
    const bool from = m_mbox;
    const bool dash = !m_boundaries.empty();
    const auto matters = [&](char c) {
        return (from && c == 'F') || (dash && c == '-');
    };
    // bytes must be non-empty and start a line, both of which write ensures; a first byte that may
    // matter ends the run before it begins.
    if (matters(bytes[0]))
        return 0;
    // Only whole lines count: a last line without its line break is left to the line handling in
    // write.
    const void* lastLf = memrchr(bytes.data(), '\n', bytes.size());
    if (lastLf == nullptr)
        return 0;
    const auto whole =
        static_cast<std::size_t>(static_cast<const char*>(lastLf) - bytes.data()) + 1;
    // With no mbox splitting and no open multipart no line can matter, so every whole line is
    // plain.
    if (!from && !dash)
        return whole;
    // A line break whose next byte may begin a line that matters; whole is
    // past a line break, so every break before it has a next byte.
    std::size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2()) {
        if (const std::size_t hit = firstLineThatMattersWide(bytes.data(), i, whole, from, dash);
            hit != whole)
            return hit;
        // Starting at max(i, 1) and looking one byte back also covers a line break at the last
        // byte of the final block.
        for (i = std::max<std::size_t>(i, 1); i < whole; ++i)
            if (bytes[i - 1] == '\n' && matters(bytes[i]))
                return i;
        return whole;
    }
#endif
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i fromStart = _mm_set1_epi8('F');
    const __m128i dashStart = _mm_set1_epi8('-');
    // i + 17 <= whole keeps the second load, shifted by one byte, within whole.
    for (; i + 17 <= whole; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        const __m128i next =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i + 1));
        __m128i starts = _mm_setzero_si128();
        if (from)
            starts = _mm_cmpeq_epi8(next, fromStart);
        if (dash)
            starts = _mm_or_si128(starts, _mm_cmpeq_epi8(next, dashStart));
        // A hit is a line break whose next byte may begin a line that matters; the index returned
        // is that next byte's.
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(here, lf), starts);
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) + 1;
    }
#endif
    // The remaining bytes, or all of them without SIMD; i + 1 < whole keeps bytes[i + 1] within
    // whole.
    for (; i + 1 < whole; ++i)
        if (bytes[i] == '\n' && matters(bytes[i + 1]))
            return i + 1;
    // A run stops only where a line might matter; whether it does is then judged line by line.
    return whole;
}

void MimeText::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // Only in the body, at a line start, with nothing held back in m_line.
        if (m_state == State::Body && !m_midLine && m_line.empty()) {
            // Lines that can be neither an mbox separator nor a delimiter go
            // on as one span.
            if (const std::size_t plain = plainBodyLines(bytes); plain > 0) {
                const std::string_view lines = bytes.substr(0, plain);
                // The run's last line: rfind from size - 2 skips its own line break, and npos + 1
                // wraps to 0 for a run of one line; "a\n\n" gives "\n".
                const std::string_view last =
                    lines.substr(lines.size() >= 2 ? lines.rfind('\n', lines.size() - 2) + 1 : 0);
                // A run that follows the pending span in memory joins it; otherwise the span is
                // written out first.
                if (m_spanEnd != lines.data()) {
                    flushSpan();
                    m_spanBegin = lines.data();
                }
                m_spanEnd = lines.data() + lines.size();
                // Kept so that an mbox "From " line right after this run is known to follow a
                // blank line.
                m_prevBlank = isBlankLine(last);
                bytes.remove_prefix(plain);
                continue;
            }
        }
        const void* hit = std::memchr(bytes.data(), '\n', bytes.size());
        if (hit != nullptr) {
            const std::size_t cut =
                static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) + 1;
            // With nothing held back the line is judged where it stands in the caller's bytes,
            // without a copy.
            if (m_line.empty()) {
                piece(bytes.substr(0, cut), true);
            } else {
                m_line.append(bytes.substr(0, cut));
                piece(m_line, true);
                // The span and the field may point into m_line, which is cleared next, so the span
                // is written out and the field copied first.
                flushSpan();
                keepField();
                m_line.clear();
            }
            bytes.remove_prefix(cut);
            continue;
        }
        // Short of kLineMax the unfinished line is held back; spans and field views into the
        // caller's bytes are settled first, since those bytes may be gone by the next write.
        if (m_line.size() + bytes.size() < kLineMax) {
            flushSpan();
            keepField();
            m_line.append(bytes);
            break;
        }
        // A long line: judged by its beginning, the rest passed on in parts.
        if (!m_line.empty()) {
            piece(m_line, false);
            flushSpan();
            keepField();
            m_line.clear();
        }
        // m_midLine is now set, so the rest of this line goes on to the field or the body as it
        // comes, never tested as a delimiter.
        piece(bytes, false);
        break;
    }
    // Nothing may keep pointing into bytes once write returns: the span is written out and a field
    // view is copied.
    flushSpan();
    keepField();
}

void MimeText::end() {
    // A last line without a line break is judged as a whole line.
    if (!m_line.empty()) {
        piece(m_line, true);
        flushSpan();
        keepField();
        m_line.clear();
    }
    // The open field and part are closed, and their text written, before end goes on to next.
    endField();
    endPart();
    flushSpan();
    m_next.end();
}

void MimeText::piece(std::string_view text, bool lineEnds) {
    const bool lineStart = !m_midLine;
    // An mbox separator needs a line start, a blank line before it and "From "; unless nothing has
    // been read since a message started, it closes the open field and part and starts the next
    // message.
    if (m_mbox && lineStart && m_prevBlank && text.starts_with("From ")) {
        if (!m_atMessageStart) {
            endField();
            endPart();
            startMessage();
        }
        pass(text); // the envelope line, as it stands
    } else if (m_state == State::Headers) {
        headerPiece(text, lineEnds);
    } else {
        bodyPiece(text, lineEnds);
    }
    m_midLine = !lineEnds;
    // Only a whole line begun at a line start counts as blank: a long line whose last part is "\n"
    // does not.
    if (lineEnds)
        m_prevBlank = lineStart && isBlankLine(text);
}

void MimeText::headerPiece(std::string_view text, bool lineEnds) {
    // The rest of a long line goes to the field it began.
    if (m_midLine) {
        addToField(text);
        return;
    }
    bool closing = false;
    // Only a whole line can be a delimiter, and it can cut a part's header short.
    const int level = lineEnds ? delimiter(text, closing) : -1;
    if (level >= 0) {
        onDelimiter(level, closing, text);
        return;
    }
    if (lineEnds && isBlankLine(text)) {
        endField();
        pass(text);
        endHeaders();
        return;
    }
    if (m_fieldOpen && (text[0] == ' ' || text[0] == '\t')) {
        addToField(text); // a continuation adds to the field as a cut line does
        return;
    }
    if (const std::size_t name = headerNameLength(text); name > 0) {
        endField();
        m_atMessageStart = false;
        m_fieldOpen = true;
        // Identifier fields are gathered but never written, so their text never reaches the next
        // stage.
        m_fieldHidden = carriesIdentifiers(text.substr(0, name));
        m_fieldName = name;
        addToField(text);
        return;
    }
    // Not a header field: the headers end here and this is the body.
    endField();
    // A line that is no field ends the header without a blank line and is itself the first body
    // line.
    endHeaders();
    bodyPiece(text, lineEnds);
}

void MimeText::addToField(std::string_view text) {
    const std::string_view field = fieldText();
    // The field stays a view while its pieces lie one after another in memory, and is copied into
    // m_field once they do not.
    if (m_fieldOpen && !m_fieldOverflow && field.size() + text.size() <= kFieldMax) {
        if (field.empty()) {
            m_fieldView = text;
        } else if (m_fieldView.data() + m_fieldView.size() == text.data()) {
            m_fieldView = std::string_view(m_fieldView.data(), m_fieldView.size() + text.size());
        } else {
            keepField();
            m_field.append(text);
        }
        return;
    }
    // Past kFieldMax, what was gathered goes out, the rest passes as it stands, and endField
    // neither decodes nor parses the field.
    if (m_fieldOpen && !m_fieldOverflow) {
        // A copied field is emitted, since m_field is cleared next; a view can join the span.
        if (!m_fieldHidden && m_fieldView.empty())
            emit(m_field);
        else if (!m_fieldHidden)
            pass(m_fieldView);
        m_field.clear();
        m_fieldView = {};
        m_fieldOverflow = true;
    }
    if (!m_fieldHidden)
        pass(text);
}

std::string_view MimeText::fieldText() const {
    // The view is only set while m_field is empty, so at most one of the two holds the field's
    // text.
    return m_fieldView.empty() ? std::string_view(m_field) : m_fieldView;
}

void MimeText::keepField() {
    if (m_fieldView.empty())
        return;
    // Copies the viewed text, so the field outlives the buffer it pointed into.
    m_field.assign(m_fieldView);
    m_fieldView = {};
}

void MimeText::bodyPiece(std::string_view text, bool lineEnds) {
    // Only whole lines at a line start inside a multipart are tested; everything else passes as it
    // stands.
    if (!m_midLine && lineEnds && !m_boundaries.empty()) {
        bool closing = false;
        const int level = delimiter(text, closing);
        if (level >= 0) {
            onDelimiter(level, closing, text);
            return;
        }
    }
    pass(text);
}

int MimeText::delimiter(std::string_view line, bool& closing) const {
    if (line.size() < 3 || line[0] != '-' || line[1] != '-')
        return -1;
    // The innermost boundary is tried first; the index found is its nesting level.
    for (std::size_t i = m_boundaries.size(); i-- > 0;) {
        const std::string& b = m_boundaries[i];
        if (line.compare(2, b.size(), b) != 0)
            continue;
        std::string_view rest = line.substr(2 + b.size());
        closing = rest.starts_with("--");
        if (closing)
            rest.remove_prefix(2);
        // After the boundary only "--" and whitespace may follow: with boundaries {"A", "B"},
        // "--B--\r\n" gives level 1, closing.
        if (trim(rest).empty())
            return static_cast<int>(i);
    }
    return -1;
}

void MimeText::onDelimiter(int level, bool closing, std::string_view line) {
    endField();
    endPart();
    // Multiparts nested inside that never closed end here too.
    m_boundaries.resize(static_cast<std::size_t>(level) + 1);
    pass(line);
    // With boundaries {A, B}, "--A\n" leaves {A} and a new part's header follows; "--A--\n" leaves
    // {} and the epilogue follows.
    if (closing) {
        m_boundaries.pop_back();
        m_state = State::Body; // the epilogue, as it stands
    } else {
        m_state = State::Headers;
        m_entity = Entity{};
    }
    m_atMessageStart = false;
}

void MimeText::startMessage() {
    // A new mbox message drops every open multipart.
    m_boundaries.clear();
    m_entity = Entity{};
    m_state = State::Headers;
    m_atMessageStart = true;
}

void MimeText::endField() {
    if (!m_fieldOpen)
        return;
    m_fieldOpen = false;
    const bool hidden = m_fieldHidden;
    m_fieldHidden = false;
    // An overflowed field's text was handled as it came in, so nothing is decoded or parsed here.
    if (m_fieldOverflow) {
        m_fieldOverflow = false;
        return;
    }
    const std::string_view field = fieldText();
    const std::string_view name = field.substr(0, m_fieldName);
    const std::string_view value = field.substr(m_fieldName + 1);
    if (!hidden) {
        std::string received;
        std::string_view shown = field;
        // A Received field is shown with its id clause blanked.
        if (sameIgnoringCase(name, "received")) {
            received = withoutIdClause(field);
            shown = received;
        }
        // Encoded words are decoded into a new string; a field still viewed in place joins the
        // span; a copied one is emitted.
        if (shown.find("=?") != std::string_view::npos)
            emit(decodeEncodedWords(shown));
        else if (shown.data() == m_fieldView.data())
            pass(shown);
        else
            emit(shown);
    }
    // Content-Type and Content-Transfer-Encoding are parsed whether or not the field was shown,
    // for endHeaders to choose the part's stages.
    if (sameIgnoringCase(name, "content-type"))
        parseContentType(value, m_entity.type, m_entity.boundary, m_entity.charset);
    else if (sameIgnoringCase(name, "content-transfer-encoding"))
        assignLower(m_entity.encoding, trim(value));
    m_field.clear();
    m_fieldView = {};
}

void MimeText::endHeaders() {
    m_state = State::Body;
    m_atMessageStart = false;
    const Entity& e = m_entity;
    // These encodings leave the bytes as they are.
    const bool identity = e.encoding.empty() || e.encoding == "7bit" || e.encoding == "8bit" ||
                          e.encoding == "binary";
    // At kDepthMax open multiparts no boundary is pushed, and the body is handled like any other
    // part.
    if (e.type.starts_with("multipart/") && !e.boundary.empty() &&
        m_boundaries.size() < kDepthMax) {
        m_boundaries.push_back(e.boundary); // the preamble follows, as it stands
        return;
    }
    // A forwarded message begins with its own header; so do the phantom
    // body of an external-body part, the per-message fields of a delivery
    // report and the returned header of a bounce.
    if ((e.type == "message/rfc822" || e.type == "message/global" ||
         e.type == "message/external-body" || e.type == "message/delivery-status" ||
         e.type == "text/rfc822-headers") &&
        identity) {
        m_state = State::Headers;
        m_entity = Entity{};
        return;
    }
    // Stages are built from the outlet outward, so the transfer decoding added last sees the bytes
    // first: text/html; charset=utf-16le; base64 runs base64 → Utf16Text (Little) → ScriptEscapes
    // → CharacterReferences → MailtoPercent → outlet.
    TextSink* sink = &m_outlet;
    if (isHtml(e.type)) {
        m_mailto.emplace(*sink);
        m_refs.emplace(*m_mailto);
        m_script.emplace(ScriptEscapes::Scope::ScriptElements, *m_refs);
        sink = &*m_script;
    } else if (ScriptEscapes::isScriptType(e.type)) {
        m_script.emplace(ScriptEscapes::Scope::Whole, *sink);
        sink = &*m_script;
    }
    // "unicode", the ucs-2 names and plain "utf-16" leave the byte order to Guess.
    if (e.charset.starts_with("utf-16") || e.charset.starts_with("ucs-2") ||
        e.charset == "unicode") {
        m_utf16.emplace(e.charset == "utf-16le"   ? Utf16Text::Order::Little
                        : e.charset == "utf-16be" ? Utf16Text::Order::Big
                                                  : Utf16Text::Order::Guess,
                        *sink);
        sink = &*m_utf16;
    }
    if (e.encoding == "quoted-printable") {
        m_qp.emplace(*sink);
        sink = &*m_qp;
    } else if (e.encoding == "base64") {
        m_base64.emplace(*sink);
        sink = &*m_base64;
    }
    // Any other encoding is not known here: its bytes go on as they stand.
    if (sink != &m_outlet) {
        // flushSpan writes to m_part once it is set, so the pending header text must go out before
        // the part takes over.
        flushSpan(); // the header goes on as it stands
        m_part = sink;
    }
}

void MimeText::endPart() {
    // Without stages of its own the part's text may run on in one span
    // with what follows.
    if (m_part != nullptr) {
        // Pending body bytes reach the part's stages before those stages are ended.
        flushSpan();
        m_part->end();
    }
    m_part = nullptr;
    // The stages go with the part, so the next part builds its own.
    m_qp.reset();
    m_base64.reset();
    m_utf16.reset();
    m_script.reset();
    m_refs.reset();
    m_mailto.reset();
}

void MimeText::emit(std::string_view text) {
    // The pending span goes first, keeping the output in order.
    flushSpan();
    m_next.write(text);
}

void MimeText::pass(std::string_view text) {
    // A piece that follows the span in memory only lengthens it, so consecutive pieces of one
    // buffer go on in one write.
    if (m_spanEnd == text.data()) {
        m_spanEnd += text.size();
        return;
    }
    flushSpan();
    m_spanBegin = text.data();
    m_spanEnd = text.data() + text.size();
}

void MimeText::flushSpan() {
    // Into the part's stages while a part has them, else straight to next.
    if (m_spanBegin != m_spanEnd)
        (m_part != nullptr ? *m_part : m_next)
            .write(
                std::string_view(m_spanBegin, static_cast<std::size_t>(m_spanEnd - m_spanBegin)));
    m_spanBegin = nullptr;
    m_spanEnd = nullptr;
}

} // namespace kel::decode
