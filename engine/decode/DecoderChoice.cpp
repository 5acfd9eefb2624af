// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderChoice.h"

#include "base/AddressChars.h"
#include "decode/CharacterReferences.h"
#include "decode/MailtoPercent.h"
#include "decode/MimeText.h"
#include "decode/ScriptEscapes.h"
#include "decode/Utf16Text.h"

#include <array>
#include <vector>

namespace kel::decode {

namespace {

// A chain of stages, owned together; text enters at the last one added.
class Pipeline final : public TextSink {
public:
    // m_head starts at next, so a pipeline with no stages writes straight through to it.
    explicit Pipeline(TextSink& next) : m_head(&next) {}

    // Builds Stage from args followed by the current head, so each new stage writes into the one
    // added before it and text enters at the newest: adding A then B gives B → A → next.
    template <class Stage, class... Args> void add(Args&&... args) {
        auto stage = std::make_unique<Stage>(std::forward<Args>(args)..., *m_head);
        m_head = stage.get();
        m_stages.push_back(std::move(stage));
    }

    void write(std::string_view text) override { m_head->write(text); }
    void end() override { m_head->end(); }

private:
    TextSink* m_head;
    // Owns the stages; m_head only points at the newest of them, or at next while none has been
    // added.
    std::vector<std::unique_ptr<TextSink>> m_stages;
};

// The stages of web text, made at once: a page is most often a small file,
// and a chain is made for every file.
class WebTextChain final : public TextSink {
public:
    // The members are declared in the order addWebText adds the same stages, so text runs
    // ScriptEscapes → CharacterReferences → MailtoPercent → next, each stage built before the one
    // that writes into it.
    explicit WebTextChain(TextSink& next)
        : m_mailto(next), m_references(m_mailto),
          m_scripts(ScriptEscapes::Scope::ScriptElements, m_references) {}

    void write(std::string_view text) override { m_scripts.write(text); }
    void end() override { m_scripts.end(); }

private:
    MailtoPercent m_mailto;
    CharacterReferences m_references;
    ScriptEscapes m_scripts;
};

template <std::size_t N>
bool oneOf(std::string_view ext, const std::array<std::string_view, N>& list) {
    for (const std::string_view e : list)
        if (ext == e)
            return true;
    return false;
}

constexpr std::array<std::string_view, 9> kWebExtensions = {"htm", "html", "shtml", "htt",  "php",
                                                            "asp", "jsp",  "xml",   "xhtml"};
constexpr std::array<std::string_view, 4> kMailExtensions = {"eml", "mht", "mhtml", "mbox"};

// prefix must already be in lower case, since only the text's bytes are lowered.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AddressChars::lower(text[i]) != prefix[i])
            return false;
    return true;
}

// A UTF-8 byte order mark and leading ASCII whitespace are skipped first, so "\r\n  <HTML>" still
// counts as markup.
bool looksLikeMarkup(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' ||
                             head.front() == '\n'))
        head.remove_prefix(1);
    return startsWithIgnoringCase(head, "<!doctype html") ||
           startsWithIgnoringCase(head, "<html") || startsWithIgnoringCase(head, "<?xml");
}

// What the content says, the name breaking ties: a mail extension makes a
// message of anything that is not plainly something else, since a message
// parser passes what it does not understand on as it stands.
DecoderChoice::Chain chainOf(std::string_view ext, std::string_view head) {
    using Chain = DecoderChoice::Chain;
    // Tested before the mail extensions, so an .eml or .mbox file that opens with a "From "
    // envelope line still gets Mbox rather than Mime.
    if (MimeText::looksLikeMbox(head))
        return Chain::Mbox;
    // Header content wins over a web extension: a .html file that opens with mail header fields
    // such as Received is read as a message.
    if (MimeText::looksLikeMessage(head) || oneOf(ext, kMailExtensions))
        return Chain::Mime;
    // A web extension needs no markup sniff, and markup found in the head overrides a script or
    // unknown extension.
    if (oneOf(ext, kWebExtensions) || looksLikeMarkup(head))
        return Chain::WebText;
    if (ScriptEscapes::isScriptExtension(ext))
        return Chain::Script;
    return Chain::Raw;
}

void addWebText(Pipeline& pipeline) {
    pipeline.add<MailtoPercent>();
    pipeline.add<CharacterReferences>();
    pipeline.add<ScriptEscapes>(ScriptEscapes::Scope::ScriptElements);
}

} // namespace

DecoderChoice DecoderChoice::of(std::string_view extension, std::string_view head) {
    // Only the first kHeadSize bytes are judged, however many the caller passes.
    head = head.substr(0, kHeadSize);
    Utf16Text::Order order = Utf16Text::Order::Guess;
    if (Utf16Text::looksLikeUtf16(head, order)) // its kind is told by its name alone
        return {oneOf(extension, kWebExtensions)              ? Chain::Utf16WebText
                : ScriptEscapes::isScriptExtension(extension) ? Chain::Utf16Script
                                                              : Chain::Utf16,
                order};
    // Chains other than the UTF-16 ones never read the order, so it stays Guess here.
    return {chainOf(extension, head), order};
}

std::unique_ptr<TextSink> DecoderChoice::build(TextSink& next) const {
    // Raw has no stages, so null comes back and no chain is made.
    if (m_chain == Chain::Raw)
        return nullptr;
    // Web text takes the fixed chain object, whose three stages come in one allocation instead of
    // one per stage.
    if (m_chain == Chain::WebText)
        return std::make_unique<WebTextChain>(next);
    auto pipeline = std::make_unique<Pipeline>(next);
    switch (m_chain) {
    case Chain::Raw:
        break;
    case Chain::Mime:
    case Chain::Mbox:
        // The flag tells MimeText whether to split the text at mbox "From " lines.
        pipeline->add<MimeText>(m_chain == Chain::Mbox);
        break;
    case Chain::WebText:
        addWebText(*pipeline);
        break;
    case Chain::Script:
        pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::Whole);
        break;
    case Chain::Utf16WebText:
        addWebText(*pipeline);
        // Utf16Text is added last, so it is the head and the UTF-16 bytes are converted before the
        // web stages see them: Utf16Text → ScriptEscapes → CharacterReferences → MailtoPercent →
        // next.
        pipeline->add<Utf16Text>(m_order);
        break;
    case Chain::Utf16Script:
        pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::Whole);
        // As for web text, the conversion comes first and ScriptEscapes reads its output.
        pipeline->add<Utf16Text>(m_order);
        break;
    case Chain::Utf16:
        pipeline->add<Utf16Text>(m_order);
        break;
    }
    return pipeline;
}

} // namespace kel::decode
