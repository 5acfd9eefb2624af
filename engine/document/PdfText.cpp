// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PdfText.h"

#include <memory>
#include <mutex>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <system_error>
#include <thread>

namespace kel::document {

namespace {

// poppler reports damage on standard error; the search says it its own way.
void quiet(const std::string&, void*) {}

void silencePoppler() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quiet, nullptr); });
}

// poppler keeps every page it made until the document goes, and freeing
// tens of thousands of them takes longer than a stop may wait: a cancelled
// document is freed on a thread of its own, with the bytes it was read from.
void dispose(std::unique_ptr<poppler::document> doc, std::string bytes = {}) {
    try {
        std::thread([doc = std::move(doc), bytes = std::move(bytes)]() mutable {
            doc.reset();
        }).detach();
    } catch (const std::system_error&) {
    }
}

DocumentRead pages(poppler::document* doc, decode::TextSink& out, const std::atomic<bool>* cancel) {
    DocumentRead read;
    if (doc == nullptr || doc->is_locked()) {
        read.readable = false;
        read.damaged = doc == nullptr;
        read.error =
            doc == nullptr ? "damaged, not a readable PDF" : "the PDF is locked by a password";
        return read;
    }
    // poppler counts no page when the page tree declares an impossible number.
    const int count = doc->pages();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (cancel != nullptr && cancel->load()) {
            read.readable = false;
            read.error = "cancelled";
            return read;
        }
        const std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) {
            ++failed;
            continue;
        }
        // In reading order, as pdftotext gives it: columns one after the
        // other, and a word hyphenated at a line end joined again.
        const poppler::byte_array text =
            page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        read.bytes += text.size();
        out.write(std::string_view(text.data(), text.size()));
        out.write("\n");
    }
    if (failed == count) {
        read.readable = false;
        read.damaged = true;
        read.error = "damaged, no page could be read";
    } else if (failed > 0) {
        read.damaged = true;
        read.notes.push_back("damaged, " + std::to_string(failed) + " of " + std::to_string(count) +
                             " pages could not be read");
    }
    return read;
}

} // namespace

DocumentRead PdfText::fromFile(const std::string& path, decode::TextSink& out,
                               const std::atomic<bool>* cancel) {
    silencePoppler();
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    DocumentRead read = pages(doc.get(), out, cancel);
    if (cancel != nullptr && cancel->load())
        dispose(std::move(doc));
    return read;
}

DocumentRead PdfText::fromBytes(std::string bytes, decode::TextSink& out,
                                const std::atomic<bool>* cancel) {
    silencePoppler();
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    DocumentRead read = pages(doc.get(), out, cancel);
    // The document reads from the bytes until it goes: a long string moves
    // with its buffer.
    if (cancel != nullptr && cancel->load())
        dispose(std::move(doc), std::move(bytes));
    return read;
}

} // namespace kel::document
