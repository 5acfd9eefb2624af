// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ArchiveText.h"

#include "decode/CharacterReferences.h"
#include "decode/DecoderChoice.h"
#include "decode/MailtoPercent.h"
#include "document/DocumentKind.h"
#include "document/MarkupText.h"
#include "document/PdfText.h"
#include "text/InputFile.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <memory>

namespace kel::document {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

constexpr std::array<std::string_view, 8> kMarkupExtensions = {"xml", "rels", "xhtml", "html",
                                                               "htm", "opf",  "ncx",   "svg"};
// Office documents and books: their XML members are document markup.
constexpr std::array<std::string_view, 10> kMarkupDocuments = {
    "docx", "docm", "xlsx", "xlsm", "pptx", "pptm", "odt", "ods", "odp", "epub"};
constexpr std::array<std::string_view, 5> kCompressions = {"gz", "bz2", "xz", "zst", "lzma"};

constexpr std::size_t kTarBlock = 512;

template <std::size_t N>
bool oneOf(std::string_view item, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// A compressed file whose name tells no tar ("notes.txt.gz", not
// "notes.tar.gz"): one stream.
bool singleStream(const LowerFileName& name) {
    return oneOf(name.extension(), kCompressions) &&
           !withoutLastExtension(name.name()).ends_with(".tar");
}

bool isMarkupDocument(const LowerFileName& name) {
    return oneOf(name.extension(), kMarkupDocuments);
}

// Formats and filters read in process: no external programs. A single
// stream is read as one whatever its first bytes: the tar reader would
// take a block of zeros for an empty tar, the zip reader a signature for a
// zip. A tar inside is found by its header instead (looksLikeTar).
ArchivePtr newReader(const LowerFileName& name) {
    ArchivePtr a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_bzip2(a.get());
    archive_read_support_filter_xz(a.get());
    archive_read_support_filter_lzma(a.get());
    archive_read_support_filter_zstd(a.get());
    if (!singleStream(name)) {
        archive_read_support_format_zip(a.get());
        archive_read_support_format_tar(a.get());
        // A wrong CRC-32 is only a warning, after the member's text was
        // passed on; computing it took a tenth of an office document's time.
        archive_read_set_format_option(a.get(), "zip", "ignorecrc32", "1");
    }
    archive_read_support_format_raw(a.get());
    return a;
}

// A tar's first header: its magic, and a checksum that adds up.
bool looksLikeTar(std::string_view head) {
    if (head.size() < kTarBlock || head.substr(257, 5) != "ustar")
        return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i < kTarBlock; ++i)
        sum += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(head[i]);
    unsigned stored = 0;
    std::size_t i = 148;
    while (i < 156 && head[i] == ' ')
        ++i;
    const std::size_t digits = i;
    for (; i < 156 && head[i] >= '0' && head[i] <= '7'; ++i)
        stored = stored * 8 + static_cast<unsigned>(head[i] - '0');
    return i > digits && sum == stored;
}

std::string sizeText(std::uint64_t bytes) {
    if (bytes % (1ULL << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes % (1ULL << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The file on disk as libarchive reads it: in blocks, with seeking, so a
// zip is read through its central directory.
struct FileSource {
    InputFile& file;
    std::uint64_t offset = 0;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBlock);

    static la_ssize_t read(archive* a, void* client, const void** block) {
        auto* self = static_cast<FileSource*>(client);
        const std::ptrdiff_t n = self->file.readAt(self->buffer.get(), kBlock, self->offset);
        if (n < 0) {
            archive_set_error(a, EIO, "%s", self->file.status().message.c_str());
            return -1;
        }
        self->offset += static_cast<std::uint64_t>(n);
        *block = self->buffer.get();
        return n;
    }

    static la_int64_t seek(archive*, void* client, la_int64_t offset, int whence) {
        auto* self = static_cast<FileSource*>(client);
        const auto size = static_cast<la_int64_t>(self->file.sizeAtOpen());
        const la_int64_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? static_cast<la_int64_t>(self->offset)
                                                     : size;
        const la_int64_t to = base + offset;
        if (to < 0)
            return ARCHIVE_FATAL;
        self->offset = static_cast<std::uint64_t>(to);
        return to;
    }
};

// Passes a member's text to the next stage, and on end a separator instead
// of ending the next stage: the scanner goes on with the next member.
class MemberEnd final : public decode::TextSink {
public:
    explicit MemberEnd(decode::TextSink& next) : m_next(next) {}
    void write(std::string_view text) override { m_next.write(text); }
    void end() override { m_next.write("\n"); }
    std::string* gatherBuffer() override { return m_next.gatherBuffer(); }
    void appended() override { m_next.appended(); }

private:
    decode::TextSink& m_next;
};

// Document XML: markup removed, then web text decoded.
class MarkupChain final : public decode::TextSink {
public:
    explicit MarkupChain(decode::TextSink& next) : m_mailto(next), m_references(m_mailto) {}
    void write(std::string_view text) override { m_markup.write(text); }
    void end() override { m_markup.end(); }

private:
    decode::MailtoPercent m_mailto;
    decode::CharacterReferences m_references;
    MarkupText m_markup{m_references};
};

bool looksLikeXml(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    return head.starts_with("<?xml");
}

} // namespace

// One member's bytes, block by block, within the limits: a member that
// passes its size cap or expands too far ends early with a note.
class MemberStream {
public:
    MemberStream(ArchiveText& walk, archive* a, std::string name)
        : m_walk(walk), m_archive(a), m_name(std::move(name)),
          m_rawStart(archive_filter_bytes(a, -1)) {}

    const std::string& name() const { return m_name; }
    // Whether the rest of the container must be given up: skipping the rest
    // of a member that expands without end would take as long as reading it.
    bool abandonsContainer() const { return m_abandon; }
    // Whether the member was cut short by a limit or a stop: an archive in
    // it then ends early, which is no damage of its own.
    bool cut() const { return m_cut || m_walk.stopped(); }

    // The member's first bytes, at least size of them unless it is shorter;
    // next() gives them again.
    std::string_view peek(std::size_t size) {
        while (m_head.size() < size) {
            const std::string_view block = read();
            if (block.empty())
                break;
            m_head.append(block);
        }
        m_headPending = !m_head.empty();
        return m_head;
    }

    // The member is an archive whose members are counted and capped
    // themselves: this stream is held to the compression ratio only.
    void carry() {
        m_walk.m_expanded -= m_expanded;
        m_carrier = true;
    }

    // The next block; empty at the member's end or when it was stopped.
    std::string_view next() {
        if (m_headPending) {
            m_headPending = false;
            return m_head;
        }
        m_head.clear();
        return read();
    }

    static la_ssize_t readCallback(archive*, void* client, const void** block) {
        const std::string_view data = static_cast<MemberStream*>(client)->next();
        *block = data.data();
        return static_cast<la_ssize_t>(data.size());
    }

private:
    std::string_view read() {
        if (m_done || m_walk.stopped())
            return {};
        const void* data = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(m_archive, &data, &size, &offset);
        if (r == ARCHIVE_EOF)
            return finish();
        if (r < ARCHIVE_WARN) {
            m_walk.damage(m_name + ": damaged (" + errorText() + ")");
            m_abandon = true;
            return finish();
        }
        return limited(std::string_view(static_cast<const char*>(data), size));
    }

    std::string_view finish() {
        m_done = true;
        return {};
    }

    std::string errorText() const {
        const char* text = archive_error_string(m_archive);
        return text != nullptr ? text : "unknown error";
    }

    std::string_view limited(std::string_view block) {
        const ReadLimits& limits = m_walk.m_limits;
        if (!m_carrier && m_expanded + block.size() > limits.memberBytes) {
            block = block.substr(0, limits.memberBytes - m_expanded);
            m_walk.note(m_name + ": stopped at " + sizeText(limits.memberBytes));
            m_done = true;
            m_cut = true;
        }
        m_expanded += block.size();
        if (!m_carrier)
            m_walk.m_expanded += block.size();
        const auto raw =
            static_cast<std::uint64_t>(archive_filter_bytes(m_archive, -1) - m_rawStart);
        // Both limits are looked at for every block: a member stopped by its
        // own ratio may also be the one that takes the whole file past it.
        const bool memberTooFar = m_expanded >= limits.ratioFrom &&
                                  m_expanded / limits.ratio > std::max<std::uint64_t>(raw, 1);
        const bool fileTooFar =
            m_walk.m_expanded >= limits.ratioFrom &&
            m_walk.m_expanded / limits.ratio > std::max<std::uint64_t>(m_walk.m_fileSize, 1);
        if (memberTooFar) {
            m_walk.note(m_name + ": stopped, compression ratio above " +
                        std::to_string(limits.ratio) + ":1");
            m_abandon = archive_filter_count(m_archive) > 1;
            m_cut = true;
        }
        if (fileTooFar) {
            m_walk.note("stopped, the file expands more than " + std::to_string(limits.ratio) +
                        " times its size");
            m_walk.m_fileStopped = true;
        }
        if (memberTooFar || fileTooFar)
            return finish();
        return block;
    }

    ArchiveText& m_walk;
    archive* m_archive;
    std::string m_name;
    la_int64_t m_rawStart;
    std::uint64_t m_expanded = 0;
    std::string m_head;
    bool m_headPending = false;
    bool m_carrier = false;
    bool m_done = false;
    bool m_cut = false;
    bool m_abandon = false;
};

ArchiveText::ArchiveText(const ReadLimits& limits, decode::TextSink& out,
                         const std::atomic<bool>* cancel)
    : m_limits(limits), m_out(out), m_cancel(cancel) {}

DocumentRead ArchiveText::read(InputFile& file, std::string_view name) {
    m_read = DocumentRead{};
    m_fileSize = file.sizeAtOpen();
    const LowerFileName lower(name);
    ArchivePtr a = newReader(lower);
    FileSource source{file};
    archive_read_set_seek_callback(a.get(), FileSource::seek);
    if (archive_read_open2(a.get(), &source, nullptr, FileSource::read, nullptr, nullptr) !=
        ARCHIVE_OK) {
        m_read.readable = false;
        m_read.damaged = true;
        const char* why = archive_error_string(a.get());
        m_read.error = why != nullptr ? std::string("damaged (") + why + ")"
                                      : "damaged, not a readable archive";
        return std::move(m_read);
    }
    readArchive(a.get(), std::string(name.substr(name.rfind('/') + 1)), isMarkupDocument(lower), 1);
    if (m_cancel != nullptr && m_cancel->load()) {
        m_read.readable = false;
        m_read.error = "cancelled";
    }
    m_read.bytes = m_expanded;
    return std::move(m_read);
}

void ArchiveText::readArchive(archive* a, const std::string& name, bool documentMarkup, int depth) {
    for (;;) {
        if (stopped())
            return;
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            return;
        if (r < ARCHIVE_WARN) {
            const char* why = archive_error_string(a);
            damage(name + ": damaged (" + (why != nullptr ? why : "unknown error") + ")");
            return;
        }
        if (!readMember(a, entry, name, documentMarkup, depth))
            return;
    }
}

bool ArchiveText::readMember(archive* a, archive_entry* entry, const std::string& container,
                             bool documentMarkup, int depth) {
    if (archive_entry_filetype(entry) != AE_IFREG)
        return true;
    // A compressed single file has no member names: it stands for the file
    // it was made from.
    const bool single = archive_format(a) == ARCHIVE_FORMAT_RAW;
    const char* path = archive_entry_pathname(entry);
    const std::string inner = single || path == nullptr
                                  ? std::string(withoutLastExtension(container))
                                  : container + '/' + path;
    if (archive_entry_is_encrypted(entry)) {
        note(inner + ": encrypted, not read");
        return true;
    }
    MemberStream member(*this, a, inner);
    if (single && looksLikeTar(member.peek(kTarBlock))) {
        member.carry();
        readTar(member, container, documentMarkup, depth);
        return !member.abandonsContainer();
    }
    const LowerFileName innerName(inner);
    switch (documentKindOf(innerName)) {
    case DocumentKind::Container:
        readNested(member, inner, innerName, depth);
        break;
    case DocumentKind::Pdf:
        readPdf(member, inner);
        break;
    case DocumentKind::Plain:
        readText(member, innerName.extension(), documentMarkup);
        break;
    }
    return !member.abandonsContainer();
}

void ArchiveText::readText(MemberStream& member, std::string_view extension, bool documentMarkup) {
    MemberEnd end(m_out);
    std::unique_ptr<decode::TextSink> decoder;
    decode::TextSink* sink = nullptr;
    std::string head;
    for (;;) {
        const std::string_view block = member.next();
        if (sink == nullptr) {
            // The first block is the head when it is long enough, as it
            // mostly is: no copy of it.
            if (!head.empty() || (block.size() < decode::kHeadSize && !block.empty())) {
                head.append(block);
                if (head.size() < decode::kHeadSize && !block.empty())
                    continue;
            }
            const std::string_view first = head.empty() ? block : std::string_view(head);
            // Other XML, web pages and text take the decoding chain a file of
            // that name takes.
            if (documentMarkup && (looksLikeXml(first) || oneOf(extension, kMarkupExtensions)))
                decoder = std::make_unique<MarkupChain>(end);
            else
                decoder = decode::DecoderChoice::of(extension, first).build(end);
            sink = decoder ? decoder.get() : &end;
            sink->write(first);
        } else if (!block.empty()) {
            sink->write(block);
        }
        if (block.empty())
            break;
    }
    sink->end();
}

void ArchiveText::readNested(MemberStream& member, const std::string& name,
                             const LowerFileName& lower, int depth) {
    if (depth >= m_limits.depth) {
        note(name + ": not opened, containers nested deeper than " +
             std::to_string(m_limits.depth));
        return;
    }
    ArchivePtr inner = newReader(lower);
    if (archive_read_open2(inner.get(), &member, nullptr, MemberStream::readCallback, nullptr,
                           nullptr) != ARCHIVE_OK) {
        damage(name + ": damaged, not a readable archive");
        return;
    }
    readInner(inner.get(), member, name, isMarkupDocument(lower), depth + 1);
}

// The tar inside a compressed file, as if the file had been named .tar.gz:
// its members at the file's own depth.
void ArchiveText::readTar(MemberStream& member, const std::string& name, bool documentMarkup,
                          int depth) {
    ArchivePtr tar(archive_read_new());
    archive_read_support_format_tar(tar.get());
    if (archive_read_open2(tar.get(), &member, nullptr, MemberStream::readCallback, nullptr,
                           nullptr) != ARCHIVE_OK) {
        damage(name + ": damaged, not a readable tar");
        return;
    }
    readInner(tar.get(), member, name, documentMarkup, depth);
}

void ArchiveText::readInner(archive* inner, const MemberStream& member, const std::string& name,
                            bool documentMarkup, int depth) {
    const bool damagedBefore = m_read.damaged;
    readArchive(inner, name, documentMarkup, depth);
    if (member.cut())
        m_read.damaged = damagedBefore;
}

void ArchiveText::readPdf(MemberStream& member, const std::string& name) {
    std::string bytes;
    for (std::string_view block = member.next(); !block.empty(); block = member.next()) {
        if (bytes.size() + block.size() > m_limits.pdfInMemory) {
            note(name + ": not read, a PDF inside an archive is read up to " +
                 sizeText(m_limits.pdfInMemory));
            return;
        }
        bytes.append(block);
    }
    if (stopped())
        return;
    MemberEnd end(m_out);
    const DocumentRead pdf = PdfText::fromBytes(std::move(bytes), end, m_cancel);
    if (!pdf.readable && !(m_cancel != nullptr && m_cancel->load()))
        note(name + ": " + pdf.error);
    for (const std::string& text : pdf.notes)
        note(name + ": " + text);
    m_read.damaged = m_read.damaged || pdf.damaged;
    end.end();
}

void ArchiveText::note(const std::string& text) {
    m_read.notes.push_back(text);
}

void ArchiveText::damage(const std::string& text) {
    note(text);
    m_read.damaged = true;
}

bool ArchiveText::stopped() const {
    return m_fileStopped || (m_cancel != nullptr && m_cancel->load());
}

} // namespace kel::document
