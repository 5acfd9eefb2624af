// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/Base64Text.h"
#include "decode/CharacterReferences.h"
#include "decode/MailtoPercent.h"
#include "decode/QuotedPrintable.h"
#include "decode/ScriptEscapes.h"
#include "decode/TextSink.h"
#include "decode/Utf16Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::decode {

// Streams a MIME message, or an mbox of them, as text: header fields as
// they stand with their encoded words decoded, except those that carry
// message identifiers (Message-ID, Content-ID, In-Reply-To, References and
// the like, and the "id" clause of Received), which are left out; each body part decoded by
// its Content-Transfer-Encoding (quoted-printable, base64), converted from
// UTF-16 when its charset says so, freed of character references when
// it is HTML and of script escapes in its scripts or when it is JSON or
// JavaScript; multiparts walked part by part. Preambles, epilogues, parts
// in an unknown encoding and whatever does not parse go on as they stand.
// Memory is bounded: lines are judged in parts of kLineMax bytes, a header
// field is decoded only up to kFieldMax, multiparts nest kDepthMax deep.
class MimeText final : public TextSink {
public:
    MimeText(bool mbox, TextSink& next);

    void write(std::string_view bytes) override;
    void end() override;

    static constexpr std::size_t kLineMax = 8 * 1024;
    static constexpr std::size_t kFieldMax = 64 * 1024;
    static constexpr std::size_t kDepthMax = 32;

    // Whether a text starts like a message: header fields up to the first
    // empty line, among them one that only messages have.
    static bool looksLikeMessage(std::string_view head);
    // Whether a text starts like an mbox: a "From " line, then a message.
    static bool looksLikeMbox(std::string_view head);

private:
    // Passes a part's decoded text on; its end is a line break, not the end.
    class PartOutlet final : public TextSink {
    public:
        explicit PartOutlet(TextSink& next) : m_next(next) {}
        void write(std::string_view text) override { m_next.write(text); }
        void end() override { m_next.write("\n"); }
        std::string* gatherBuffer() override { return m_next.gatherBuffer(); }
        void appended() override { m_next.appended(); }

    private:
        TextSink& m_next;
    };

    struct Entity {
        std::string type = "text/plain";
        std::string boundary;
        std::string charset;
        std::string encoding;
    };

    // How many first bytes of a body are whole lines that need no look:
    // none starts like an mbox separator or a multipart delimiter.
    std::size_t plainBodyLines(std::string_view bytes) const;
    void piece(std::string_view text, bool lineEnds);
    void headerPiece(std::string_view text, bool lineEnds);
    void bodyPiece(std::string_view text, bool lineEnds);
    void addToField(std::string_view text);
    // Copies the field at hand out of the piece it lies in, before that goes.
    void keepField();
    std::string_view fieldText() const;
    // The index of the multipart whose delimiter line this is; -1 if none.
    int delimiter(std::string_view line, bool& closing) const;
    void onDelimiter(int level, bool closing, std::string_view line);
    void startMessage();
    void endField();
    void endHeaders();
    void endPart();
    // Passes on text that stays where it lies until the next flushSpan().
    void pass(std::string_view text);
    void emit(std::string_view text);
    void flushSpan();

    bool m_mbox;
    TextSink& m_next;
    PartOutlet m_outlet;

    enum class State { Headers, Body };
    State m_state = State::Headers;
    bool m_midLine = false;  // the next piece continues a line already begun
    bool m_prevBlank = true; // the last whole line was empty
    bool m_atMessageStart = true;
    std::string m_line; // a line cut by the end of a piece

    Entity m_entity;
    // The header field at hand, its lines as they stand: where it lies in
    // the piece being read, or a copy once it runs over the piece's end.
    std::string_view m_fieldView;
    std::string m_field;
    std::size_t m_fieldName = 0; // the length of its name
    bool m_fieldOpen = false;
    bool m_fieldOverflow = false; // longer than kFieldMax: passed on raw
    bool m_fieldHidden = false;   // names messages or parts: not passed on
    std::vector<std::string> m_boundaries;

    // The current part's stages; m_part is their head (null when the part
    // goes on as it stands).
    TextSink* m_part = nullptr;
    std::optional<QuotedPrintable> m_qp;
    std::optional<Base64Text> m_base64;
    std::optional<Utf16Text> m_utf16;
    std::optional<CharacterReferences> m_refs;
    std::optional<MailtoPercent> m_mailto;
    std::optional<ScriptEscapes> m_script;

    // Body bytes of the piece at hand waiting to go on in one write.
    const char* m_spanBegin = nullptr;
    const char* m_spanEnd = nullptr;
};

} // namespace kel::decode
