// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFixtures.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kel::test {

namespace {

// Write callback for libarchive. Client is the std::string given to archive_write_open2, and each
// block is appended to it. Returning the full size tells libarchive that every byte was taken.
la_ssize_t append(archive*, void* client, const void* buffer, size_t size) {
    static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), size);
    return static_cast<la_ssize_t>(size);
}

// Builds an archive in memory. setUp picks the format and filters on the fresh writer, then each
// member is written in the given order as a regular file with mode 0644.
std::string written(const std::function<void(archive*)>& setUp, const Members& members) {
    // The unique_ptr frees the writer on every path, the throw included.
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(),
                                                              archive_write_free);
    setUp(a.get());
    // A value of 1 keeps libarchive from padding the last block, so the output ends where the data
    // ends. It is set before the writer is opened.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    std::string out;
    // No open or close callbacks are given; append fills out with everything the writer produces.
    if (archive_write_open2(a.get(), &out, nullptr, append, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a.get()));
    for (const auto& [name, bytes] : members) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size is set before the header is written, so the format can record it, and
        // archive_write_data then writes the member's bytes.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a.get(), entry.get());
        archive_write_data(a.get(), bytes.data(), bytes.size());
    }
    // Closing flushes the last blocks, and for a zip the central directory, through append.
    archive_write_close(a.get());
    return out;
}

} // namespace

std::string zipOf(const Members& members) {
    return written(
        [](archive* a) {
            // Members are deflated, so a zip read in a test holds compressed data like most real
            // zips.
            archive_write_set_format_zip(a);
            archive_write_set_options(a, "zip:compression=deflate");
        },
        members);
}

std::string tarGzOf(const Members& members) {
    return written(
        [](archive* a) {
            // pax_restricted writes plain ustar headers unless an entry needs extended ones; the
            // gzip filter then wraps the whole tar stream.
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_gzip(a);
        },
        members);
}

std::string tarOf(const Members& members) {
    // The same format as tarGzOf with no filter, giving an uncompressed tar.
    return written([](archive* a) { archive_write_set_format_pax_restricted(a); }, members);
}

std::string gzOf(const std::string& bytes) {
    return compressedOf(bytes, "gzip");
}

std::string compressedOf(const std::string& bytes, const std::string& filter) {
    return written(
        [&filter](archive* a) {
            // The raw format writes one entry's data with no headers, so the output is only the
            // filter's compressed stream. An unknown filter name throws with libarchive's message.
            archive_write_set_format_raw(a);
            if (archive_write_add_filter_by_name(a, filter.c_str()) != ARCHIVE_OK)
                throw std::runtime_error(archive_error_string(a));
        },
        {{"data", bytes}});
}

std::string docxOf(const std::vector<std::string>& runs) {
    // The document part is an XML declaration and a w:document whose first paragraph holds the
    // runs, each bold and with spaces preserved, followed by a second paragraph that reads "Next
    // paragraph".
    std::string body = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       "\n<w:document xmlns:w=\"urn:w\"><w:body><w:p w:rsidR=\"00A1\">";
    for (const std::string& run : runs)
        body += "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">" + run + "</w:t></w:r>";
    body += "</w:p><w:p><w:r><w:t>Next paragraph</w:t></w:r></w:p></w:body></w:document>";
    // The package has only two members, a content types part holding an empty Types element and
    // the document part.
    return zipOf({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", body}});
}

namespace {

// Writes a PDF by hand. Objects are numbered from 1 in the order given, their byte offsets go into
// the cross-reference table, and the trailer names object 1 as Root.
std::string pdfWith(const std::vector<std::string>& objects, const std::string& trailerExtra) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its "N 0 obj" line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table starts with entry 0, the free head with generation 65535, so it has objects.size()
    // + 1 entries, the same as /Size in the trailer.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // Each offset is padded to ten digits. For example, offset 9 gives "0000000009 00000 n "
        // and a line feed, which keeps every entry at 20 bytes.
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    // startxref holds the byte offset of the "xref" line, and trailerExtra goes inside the trailer
    // dictionary.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" +
           trailerExtra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Catalog, page tree, font, then a page and its contents per content stream.
std::vector<std::string> contentObjects(const std::vector<std::string>& contents,
                                        const std::string& count = {},
                                        const std::vector<std::size_t>& broken = {}) {
    std::string kids;
    // Objects 1 to 3 are the catalog, the page tree and the font, so page i is object 4 + 2i and
    // its content stream is object 5 + 2i. For two pages kids is "4 0 R 6 0 R ".
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " +
            (count.empty() ? std::to_string(contents.size()) : count) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // A broken index keeps its object number but holds a string instead of a page dictionary,
        // so the numbers of later objects stay the same.
        if (std::find(broken.begin(), broken.end(), i) != broken.end())
            objects.push_back("(not a page)");
        else
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                              std::to_string(5 + 2 * i) +
                              " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        // /Length is the exact byte count of the content, not counting the line feeds around it.
        objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" +
                          contents[i] + "\nendstream");
    }
    return objects;
}

std::vector<std::string> shown(const std::vector<std::string>& pages) {
    std::vector<std::string> contents;
    for (const std::string& text : pages)
        contents.push_back(linesAt(72, {text}));
    return contents;
}

std::vector<std::string> pageObjects(const std::vector<std::string>& pages) {
    return contentObjects(shown(pages));
}

} // namespace

std::string pdfOf(const std::vector<std::string>& pages) {
    return pdfWith(pageObjects(pages), "");
}

std::string pdfOfContents(const std::vector<std::string>& contents) {
    return pdfWith(contentObjects(contents), "");
}

std::string linesAt(int x, const std::vector<std::string>& lines) {
    // Makes one text object. It selects font F1 at 12 points, moves to (x, 720), and shows each
    // line, moving 14 units down before every line after the first. For example, linesAt(72, {"a",
    // "b"}) gives "BT /F1 12 Tf 72 720 Td (a) Tj 0 -14 Td (b) Tj ET".
    std::string content = "BT /F1 12 Tf " + std::to_string(x) + " 720 Td";
    for (std::size_t i = 0; i < lines.size(); ++i)
        content += (i > 0 ? " 0 -14 Td (" : " (") + lines[i] + ") Tj";
    return content + " ET";
}

std::string damagedPdf(const std::vector<std::string>& pages, const std::string& count,
                       const std::vector<std::size_t>& broken) {
    return pdfWith(contentObjects(shown(pages), count, broken), "");
}

std::string lockedPdf() {
    // One page gives five objects: catalog, tree, font, page and content.
    std::vector<std::string> objects = pageObjects({"locked@pdf.example"});
    const std::string noise(64, 'A');
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + noise + "> /U <" + noise +
                      "> /P -44 >>");
    // Objects are numbered from 1, so objects.size() is the number of the encryption dictionary
    // just appended as the last object. It is object 6 here.
    return pdfWith(objects, " /Encrypt " + std::to_string(objects.size()) +
                                " 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
                                "<0123456789ABCDEF0123456789ABCDEF>]");
}

} // namespace kel::test
