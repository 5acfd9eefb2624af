// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"
#include "document/DocumentRead.h"

#include <atomic>
#include <string>

namespace kel::document {

// The text of a PDF, page after page, through poppler. A document that
// cannot be opened (damaged, or locked by a password) is unreadable. The
// text goes to out page by page; out is not ended.
class PdfText {
public:
    static DocumentRead fromFile(const std::string& path, decode::TextSink& out,
                                 const std::atomic<bool>* cancel);
    static DocumentRead fromBytes(std::string bytes, decode::TextSink& out,
                                  const std::atomic<bool>* cancel);
};

} // namespace kel::document
