// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/MarkupText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kel::document {

namespace {

// A tag is kept up to this size; the rest of a longer one is skipped.
constexpr std::size_t kTagKept = 64 * 1024;
constexpr std::size_t kAttributesKept = 1 << 20;

constexpr std::array<std::string_view, 5> kParagraphs = {"p", "h", "si", "is", "P"};
constexpr std::array<std::string_view, 6> kBreaks = {"br", "tab", "cr", "s", "line-break", "BR"};

template <std::size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Comments, processing instructions, declarations and CDATA end at their
// own terminators, not at the first ">" outside quotes.
bool specialTagComplete(std::string_view tag) {
    if (tag.starts_with("!--"))
        return tag.size() >= 5 && tag.ends_with("--");
    if (tag.starts_with("![CDATA["))
        return tag.ends_with("]]");
    return true;
}

} // namespace

void MarkupText::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t used = m_state == State::Text ? takeText(text) : takeTag(text);
        text.remove_prefix(used);
    }
}

void MarkupText::end() {
    separate();
    flushAttributes();
    m_next.end();
}

std::size_t MarkupText::takeText(std::string_view text) {
    const void* lt = std::memchr(text.data(), '<', text.size());
    if (lt == nullptr) {
        m_next.write(text);
        return text.size();
    }
    const auto run = static_cast<std::size_t>(static_cast<const char*>(lt) - text.data());
    if (run > 0)
        m_next.write(text.substr(0, run));
    m_state = State::Tag;
    m_tag.clear();
    m_tagBytes = 0;
    m_quote = 0;
    return run + 1;
}

std::size_t MarkupText::takeTag(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool plainTag = m_tagBytes > 0 && m_tag[0] != '!' && m_tag[0] != '?';
        if (c == '>' && m_quote == 0 && (plainTag || specialTagComplete(m_tag))) {
            tagComplete();
            m_state = State::Text;
            return i + 1;
        }
        if (plainTag && (c == '"' || c == '\''))
            m_quote = m_quote == 0 ? c : (m_quote == c ? 0 : m_quote);
        if (m_tag.size() >= kTagKept)
            spill();
        if (m_tag.size() < kTagKept)
            m_tag.push_back(c);
        ++m_tagBytes;
    }
    return text.size();
}

// A long CDATA section goes on as text, a long comment keeps only what its
// terminator needs; the rest of a long tag is dropped.
void MarkupText::spill() {
    constexpr std::string_view kCdata = "![CDATA[";
    constexpr std::string_view kComment = "!--";
    const std::string tail = m_tag.substr(m_tag.size() - 2);
    if (m_tag.starts_with(kCdata)) {
        m_next.write(
            std::string_view(m_tag).substr(kCdata.size(), m_tag.size() - kCdata.size() - 2));
        m_tag = std::string(kCdata) + tail;
    } else if (m_tag.starts_with(kComment)) {
        m_tag = std::string(kComment) + tail;
    }
}

void MarkupText::tagComplete() {
    const std::string_view tag = m_tag;
    if (tag.starts_with("![CDATA[")) {
        m_next.write(tag.substr(8, tag.size() - 10));
        return;
    }
    if (tag.starts_with("!") || tag.starts_with("?"))
        return;
    element(tag);
}

void MarkupText::element(std::string_view tag) {
    const bool closing = tag.starts_with('/');
    if (closing)
        tag.remove_prefix(1);
    const bool selfClosing = tag.ends_with('/');
    if (selfClosing)
        tag.remove_suffix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd]))
        ++nameEnd;
    std::string_view name = tag.substr(0, nameEnd);
    if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    keepAttributes(tag.substr(nameEnd));

    if (oneOf(name, kParagraphs) && !selfClosing) {
        separate();
        if (closing) {
            m_paragraphDepth = std::max(0, m_paragraphDepth - 1);
            flushAttributes();
        } else {
            ++m_paragraphDepth;
        }
    } else if (m_paragraphDepth == 0 || oneOf(name, kBreaks)) {
        separate();
        if (m_paragraphDepth == 0)
            flushAttributes();
    }
}

// Only attribute texts that could hold an address, plainly or encoded.
void MarkupText::keepAttributes(std::string_view attributes) {
    if (attributes.find_first_of("@&%") == std::string_view::npos)
        return;
    if (m_attributes.size() + attributes.size() > kAttributesKept)
        flushAttributes();
    m_attributes.append(attributes);
    m_attributes.push_back('\n');
}

void MarkupText::separate() {
    m_next.write("\n");
}

void MarkupText::flushAttributes() {
    if (m_attributes.empty())
        return;
    separate();
    m_next.write(m_attributes);
    m_attributes.clear();
}

} // namespace kel::document
