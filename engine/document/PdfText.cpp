// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PdfText.h"

#include <condition_variable>
#include <deque>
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
// The program's exit waits for that thread, which would otherwise still be
// freeing while the exit tears down what it uses. Made at the first
// cancelled document, after poppler's own state, so destroyed before it.
class BackgroundFrees {
public:
    static BackgroundFrees& instance() {
        static BackgroundFrees frees;
        return frees;
    }
    ~BackgroundFrees() {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Frees it here and now when no thread can be started.
    void add(std::unique_ptr<poppler::document> doc, std::string bytes) {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return;
            }
        }
        m_queue.push_back({std::move(doc), std::move(bytes)});
        m_wake.notify_one();
    }

private:
    struct Freed {
        std::unique_ptr<poppler::document> doc;
        std::string bytes;
    };
    BackgroundFrees() = default;
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Freed next = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            next.doc.reset();
            next.bytes = {};
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Freed> m_queue;
    bool m_closing = false;
    std::thread m_thread;
};

void dispose(std::unique_ptr<poppler::document> doc, std::string bytes = {}) {
    BackgroundFrees::instance().add(std::move(doc), std::move(bytes));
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
