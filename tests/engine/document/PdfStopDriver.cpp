// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a PDF of many pages, stops it part-way as a STOP would, and ends the
// program at once by returning from main.
#include "ContainerFixtures.h"
#include "decode/TextSink.h"
#include "document/PdfText.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

class CancelAfterPages final : public kel::decode::TextSink {
public:
    explicit CancelAfterPages(int pages) : m_left(pages) {}
    void write(std::string_view text) override {
        if (!text.empty() && --m_left == 0)
            cancel = true;
    }
    void end() override {}

    std::atomic<bool> cancel{false};

private:
    int m_left;
};

} // namespace

int main() {
    const std::string pdf = kel::test::pdfOf(std::vector<std::string>(4000, "page@pdf.example"));
    CancelAfterPages sink(3000);
    const kel::document::DocumentRead read =
        kel::document::PdfText::fromBytes(pdf, sink, &sink.cancel);
    return read.readable ? 2 : 0;
}
