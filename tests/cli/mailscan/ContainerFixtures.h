// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kel::test {

// Containers and PDFs made in memory for the tests: libarchive writes the
// archives, the PDFs are written by hand.
using Members = std::vector<std::pair<std::string, std::string>>; // name, bytes

std::string zipOf(const Members& members);
std::string tarGzOf(const Members& members);
std::string gzOf(const std::string& bytes);
// A .docx whose one paragraph holds the text, each piece in a run of its own.
std::string docxOf(const std::vector<std::string>& runs);
// One page per text, each shown with a standard font.
std::string pdfOf(const std::vector<std::string>& pages);
// A PDF locked by a user password that nobody knows.
std::string lockedPdf();

} // namespace kel::test
