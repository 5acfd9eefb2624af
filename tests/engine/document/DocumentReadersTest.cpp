// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentReaders.h"

#include "base/LowerFileName.h"

#include <gtest/gtest.h>

namespace kel::document {
namespace {

// A reader is chosen by the file's last extension, and only when the
// search's list names the end of the file's name, in any case, or is "*".
TEST(DocumentReaders, ChosenByTheNameAndTheExtensionList) {
    const struct {
        const char* path;
        const char* extensions;
        DocumentKind kind;
    } cases[] = {
        {"Mail/Report.DOCX", "txt,DocX", DocumentKind::Container},
        {"Mail/report.docx", "txt,htm", DocumentKind::Plain},
        {"old/notes.tar.gz", "tar.gz", DocumentKind::Container},
        {"old/notes.txt.gz", "tar.gz", DocumentKind::Plain},
        {"scan.PDF", "*", DocumentKind::Pdf},
        {"scan.pdf.txt", "pdf,txt", DocumentKind::Plain},
        {"Album.zip/readme", "*", DocumentKind::Plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentReaders(c.extensions).kindFor(LowerFileName(c.path)), c.kind)
            << c.path << " with " << c.extensions;
}

} // namespace
} // namespace kel::document
