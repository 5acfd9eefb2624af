// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/ResultFilters.h"
#include "tables/FindCounts.h"
#include "tables/FindList.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

namespace document {
class DocumentReaders;
}
struct FilePlace;
struct ReadProgress;

// What reading one file contributed, before it is merged into the result
// list. Finds are lower case, passed the filters, and appear once each in
// the order of their first find; later finds of the same address in this
// file are counted in repeats and in the find's count.
struct FileScanResult {
    // Cut: a cancel ended the reading part-way. Finds, counts and bytes are
    // those of what was read by then, in the same order, so the finds are
    // the first ones the whole file gives; their counts may be lower.
    enum class Outcome { Scanned, Missing, Unreadable, Cut };

    Outcome outcome = Outcome::Missing;
    FindList finds;
    FindCounts counts; // how often each find occurred in the file
    std::uint64_t repeats = 0;
    std::uint64_t filtered = 0;
    std::uint64_t bytes = 0;
    std::string error;
    // Parts of a container left unread or cut short, and why.
    std::vector<std::string> notes;
    // Scanned in part: damage stopped the reading (a note says where). What
    // came before is kept, and the file counts as unreadable.
    bool damaged = false;
};

// Reads the file in fixed-size chunks and scans it; nothing of a file that
// fails half-way is kept. With parallel > 1 a large file is cut into that
// many line-aligned segments scanned side by side; the result is the same.
// Stops early, as Cut, when cancel is set. Containers and PDFs that readers
// take are read by them. progress, when given, learns the size and the
// bytes read as they go. place, when given, is where a folder listing saw
// the file (see InputFile::open).
FileScanResult scanFile(const std::string& path, const ResultFilters& filters,
                        unsigned parallel = 1, const std::atomic<bool>* cancel = nullptr,
                        const document::DocumentReaders* readers = nullptr,
                        ReadProgress* progress = nullptr, const FilePlace* place = nullptr);

// The same file cut into that many line-aligned segments, whatever its
// size; scanFile does this for large files.
FileScanResult scanFileInSegments(const std::string& path, const ResultFilters& filters,
                                  unsigned parts, const std::atomic<bool>* cancel = nullptr);

// Scans one complete text (a line, or a whole buffer).
FileScanResult scanText(std::string_view text, const ResultFilters& filters);

} // namespace kel
