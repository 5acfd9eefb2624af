// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "decode/TextSink.h"
#include "document/DocumentKind.h"
#include "document/DocumentRead.h"
#include "document/ReadLimits.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace kel {
class InputFile;
}

namespace kel::document {

// The readers of a search: containers and PDFs are read as such when their
// extension is in the search's extension list, or the list holds "*".
class DocumentReaders {
public:
    explicit DocumentReaders(std::string_view extensions, ReadLimits limits = {});

    // Plain unless the file is to be read by one of the readers.
    DocumentKind kindFor(const LowerFileName& name) const;
    // Reads the open file; its text goes to out, which is not ended.
    DocumentRead read(DocumentKind kind, InputFile& file, const std::string& path,
                      decode::TextSink& out, const std::atomic<bool>* cancel) const;

private:
    bool wanted(const LowerFileName& name) const;

    std::vector<std::string> m_extensions; // lower case, each with its "."
    bool m_everyFile = false;
    ReadLimits m_limits;
};

} // namespace kel::document
