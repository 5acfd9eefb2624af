// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentReaders.h"

#include "document/ArchiveText.h"
#include "document/PdfText.h"

namespace kel::document {

namespace {

// Folds only ASCII A to Z; every other byte, multibyte UTF-8 included, passes unchanged.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

DocumentReaders::DocumentReaders(std::string_view extensions, ReadLimits limits)
    : m_limits(limits) {
    // Splits the comma list item by item: "Pdf,,zip" gives ".pdf" and ".zip", the empty item is
    // skipped, and "*" turns on every file instead of adding an extension.
    for (;;) {
        const std::size_t comma = extensions.find(',');
        const std::string_view item = extensions.substr(0, comma);
        if (item == "*")
            m_everyFile = true;
        else if (!item.empty())
            m_extensions.push_back('.' + lowerAscii(item));
        // The last item has no comma after it; substr took the rest, so the loop ends once it is
        // handled.
        if (comma == std::string_view::npos)
            break;
        extensions.remove_prefix(comma + 1);
    }
}

bool DocumentReaders::wanted(const LowerFileName& name) const {
    if (m_everyFile)
        return true;
    // Each entry is matched as a suffix of the whole name with its dot.
    for (const std::string& ext : m_extensions)
        if (name.name().ends_with(ext))
            return true;
    return false;
}

DocumentKind DocumentReaders::kindFor(const LowerFileName& name) const {
    const DocumentKind kind = documentKindOf(name);
    // Both must agree: the name's kind says a reader exists, and the list says the search wants
    // it.
    return kind != DocumentKind::Plain && wanted(name) ? kind : DocumentKind::Plain;
}

DocumentRead DocumentReaders::read(DocumentKind kind, InputFile& file, const std::string& path,
                                   decode::TextSink& out, const std::atomic<bool>* cancel) const {
    // A PDF is opened again by its path; the open file is used only for containers.
    if (kind == DocumentKind::Pdf)
        return PdfText::fromFile(path, out, cancel);
    return ArchiveText(m_limits, out, cancel).read(file, path);
}

} // namespace kel::document
