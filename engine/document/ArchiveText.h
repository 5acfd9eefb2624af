// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LowerFileName.h"
#include "decode/TextSink.h"
#include "document/DocumentRead.h"
#include "document/ReadLimits.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

struct archive;
struct archive_entry;

namespace kel {
class InputFile;
}

namespace kel::document {

class MemberStream;

// The members of a container (compressed file, tar or zip archive, office
// document, book), each through the decoding layer as a file would be and
// ended by a separator, so no address runs from one member into the next.
// Containers inside are opened to the limits' depth; everything is read
// in memory, nothing is written to disk.
class ArchiveText {
public:
    ArchiveText(const ReadLimits& limits, decode::TextSink& out, const std::atomic<bool>* cancel);

    // Reads the open file named name; out is not ended.
    DocumentRead read(InputFile& file, std::string_view name);

private:
    friend class MemberStream;

    // documentMarkup: the container is an office document or book, whose XML
    // members are document markup.
    void readArchive(archive* a, const std::string& name, bool documentMarkup, int depth);
    // Whether the container's next member may still be read.
    bool readMember(archive* a, archive_entry* entry, const std::string& container,
                    bool documentMarkup, int depth);
    void readText(MemberStream& member, std::string_view extension, bool documentMarkup);
    void readNested(MemberStream& member, const std::string& name, const LowerFileName& lower,
                    int depth);
    void readTar(MemberStream& member, const std::string& name, bool documentMarkup, int depth);
    // The archive held in member; what ends it early because member was cut
    // short is not damage.
    void readInner(archive* inner, const MemberStream& member, const std::string& name,
                   bool documentMarkup, int depth);
    void readPdf(MemberStream& member, const std::string& name);
    void note(const std::string& text);
    // A note of damage: the file counts as unreadable, what came before is kept.
    void damage(const std::string& text);
    bool stopped() const;

    const ReadLimits& m_limits;
    decode::TextSink& m_out;
    const std::atomic<bool>* m_cancel;
    DocumentRead m_read;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_expanded = 0; // over all members at every depth
    bool m_fileStopped = false;   // the whole file is given up
};

} // namespace kel::document
