// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderChoice.h"

#include "base/AddressChars.h"
#include "base/FileExtension.h"
#include "decode/CharacterReferences.h"
#include "decode/MailtoPercent.h"
#include "decode/MimeText.h"
#include "decode/ScriptEscapes.h"
#include "decode/Utf16Text.h"

#include <array>
#include <string>
#include <vector>

namespace kel::decode {

namespace {

enum class Kind { Raw, Mime, Mbox, WebText, Script };

// A chain of stages, owned together; text enters at the last one added.
class Pipeline final : public TextSink {
public:
    explicit Pipeline(TextSink& next) : m_head(&next) {}

    template <class Stage, class... Args> void add(Args&&... args) {
        auto stage = std::make_unique<Stage>(std::forward<Args>(args)..., *m_head);
        m_head = stage.get();
        m_stages.push_back(std::move(stage));
    }

    void write(std::string_view text) override { m_head->write(text); }
    void end() override { m_head->end(); }

private:
    TextSink* m_head;
    std::vector<std::unique_ptr<TextSink>> m_stages;
};

template <std::size_t N>
bool oneOf(const std::string& ext, const std::array<std::string_view, N>& list) {
    for (const std::string_view e : list)
        if (ext == e)
            return true;
    return false;
}

constexpr std::array<std::string_view, 9> kWebExtensions = {"htm", "html", "shtml", "htt",  "php",
                                                            "asp", "jsp",  "xml",   "xhtml"};
constexpr std::array<std::string_view, 4> kMailExtensions = {"eml", "mht", "mhtml", "mbox"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AddressChars::lower(text[i]) != prefix[i])
            return false;
    return true;
}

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
Kind kindOf(const std::string& ext, std::string_view head) {
    if (MimeText::looksLikeMbox(head))
        return Kind::Mbox;
    if (MimeText::looksLikeMessage(head) || oneOf(ext, kMailExtensions))
        return Kind::Mime;
    if (oneOf(ext, kWebExtensions) || looksLikeMarkup(head))
        return Kind::WebText;
    if (ScriptEscapes::isScriptExtension(ext))
        return Kind::Script;
    return Kind::Raw;
}

} // namespace

std::unique_ptr<TextSink> chooseDecoder(std::string_view name, std::string_view head,
                                        TextSink& next) {
    head = head.substr(0, kHeadSize);
    const std::string ext = lowerExtension(name);
    Utf16Text::Order order = Utf16Text::Order::Guess;
    if (Utf16Text::looksLikeUtf16(head, order)) {
        auto pipeline = std::make_unique<Pipeline>(next);
        // The kind of a UTF-16 file is told by its name alone.
        if (oneOf(ext, kWebExtensions)) {
            pipeline->add<MailtoPercent>();
            pipeline->add<CharacterReferences>();
            pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::ScriptElements);
        } else if (ScriptEscapes::isScriptExtension(ext)) {
            pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::Whole);
        }
        pipeline->add<Utf16Text>(order);
        return pipeline;
    }
    const Kind kind = kindOf(ext, head);
    if (kind == Kind::Raw)
        return nullptr;
    auto pipeline = std::make_unique<Pipeline>(next);
    switch (kind) {
    case Kind::Raw:
        break;
    case Kind::Mime:
    case Kind::Mbox:
        pipeline->add<MimeText>(kind == Kind::Mbox);
        return pipeline;
    case Kind::WebText:
        pipeline->add<MailtoPercent>();
        pipeline->add<CharacterReferences>();
        pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::ScriptElements);
        return pipeline;
    case Kind::Script:
        pipeline->add<ScriptEscapes>(ScriptEscapes::Scope::Whole);
        return pipeline;
    }
    return pipeline;
}

bool claims(std::string_view name, std::string_view head) {
    head = head.substr(0, kHeadSize);
    Utf16Text::Order order = Utf16Text::Order::Guess;
    return Utf16Text::looksLikeUtf16(head, order) ||
           kindOf(lowerExtension(name), head) != Kind::Raw;
}

} // namespace kel::decode
