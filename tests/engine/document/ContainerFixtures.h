// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kel::test {

// Containers and PDFs made in memory for the tests: libarchive writes the
// archives, the PDFs are written by hand.
using Members = std::vector<std::pair<std::string, std::string>>; // name, bytes

std::string zipOf(const Members& members);
std::string tarGzOf(const Members& members);
std::string tarOf(const Members& members);
std::string gzOf(const std::string& bytes);
// One file compressed by libarchive's filter of that name (gzip, bzip2, xz,
// zstd, lzma), no archive around it.
std::string compressedOf(const std::string& bytes, const std::string& filter);
// A .docx whose one paragraph holds the text, each piece in a run of its own.
std::string docxOf(const std::vector<std::string>& runs);
// One page per text, each shown with a standard font.
std::string pdfOf(const std::vector<std::string>& pages);
// One page per content stream, which may show text with the font /F1.
std::string pdfOfContents(const std::vector<std::string>& contents);
// A content stream showing each line below the one before, from (x, 720).
std::string linesAt(int x, const std::vector<std::string>& lines);
// One page per text, with the page tree declaring count pages and the pages
// at the indexes in broken replaced by strings.
std::string damagedPdf(const std::vector<std::string>& pages, const std::string& count,
                       const std::vector<std::size_t>& broken);
// A PDF locked by a user password that nobody knows.
std::string lockedPdf();

} // namespace kel::test
