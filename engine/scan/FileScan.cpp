// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FileScan.h"

#include "base/LowerFileName.h"
#include "decode/DecoderChoice.h"
#include "decode/ScanInto.h"
#include "document/DocumentReaders.h"
#include "scan/AddressScanner.h"
#include "scan/WideAddressChars.h"
#include "tables/FindSet.h"
#include "text/InputFile.h"
#include "text/ReadProgress.h"
#include "text/VectorState.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

namespace kel {

namespace {

constexpr std::size_t kChunk = 1 << 20;
// The reads after a file's first chunk are shorter: their bytes are still
// in the core's cache when the scanner reaches them.
constexpr std::size_t kStep = 512 << 10;
// Files at least this large are cut into line-aligned segments scanned side
// by side; smaller ones are not worth the extra threads.
constexpr std::uint64_t kSegmentMinimum = 32ULL << 20;

// Applies the filters and folds repeats within one file. Each find is
// lower-cased straight into a buffer and hashed once; that hash serves the
// prefetches, the look-up, the insertion and the result list's look-up later.
// On large files the look-ups are bound by memory latency, not computation,
// so finds are looked up in batches of kBatch: first every slot they start
// from is prefetched, then, once those are in, what each may read next (the
// bytes of a long find, or the next slot), then they are looked up in order.
// Prefetches issued back to back overlap; one per find, spread between the
// finds, mostly waited for the one before. The set and the buffer are kept
// per thread, so small files allocate nothing for them.
// Once cancel is set, a batch that may make the set grow is not looked up,
// nor any after it, and a growth under way gives up: doubling a set of
// millions takes a quarter second, which a cut reading does not wait for.
// What it keeps are the file's first finds.
class FindCollector final : public CandidateSink {
public:
    // continuing: result holds what the last collector on this thread
    // collected, and goes on from there.
    FindCollector(const ResultFilters& filters, FileScanResult& result,
                  const std::atomic<bool>* cancel, bool continuing = false)
        : m_filters(filters), m_result(result), m_cancel(cancel), m_scratch(scratch()) {
        if (!continuing)
            m_scratch.seen.clear();
        m_scratch.text.resize(std::max(m_scratch.text.size(), kTextBytes));
    }

    void candidate(std::string_view address) override {
        if (m_scratch.text.size() - m_textUsed < address.size()) {
            drain(); // nothing points into the buffer any more
            if (m_scratch.text.size() < address.size())
                m_scratch.text.resize(address.size());
        }
        char* const lower = m_scratch.text.data() + m_textUsed;
        WideAddressChars::lowerCopy(lower, address.data(), address.size());
        const std::string_view text(lower, address.size());
        if (!m_filters.passes(text)) {
            ++m_result.filtered;
            return;
        }
        m_textUsed += address.size();
        push({text, FindList::hashOf(text)}, 1);
    }

    // Takes over the finds of a later part of the same file, freeing their
    // texts as it goes: each new one was copied. False when cancelled on the
    // way.
    bool merge(FileScanResult&& later) {
        drain();
        m_result.filtered += later.filtered;
        m_result.repeats += later.repeats;
        m_result.bytes += later.bytes;
        const auto& items = later.finds.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i % kReleaseEvery == 0) {
                if (m_cut || (m_cancel != nullptr && m_cancel->load()))
                    return false;
                later.finds.releaseBefore(i - m_pending); // the pending finds are still read
            }
            push({items[i].text, items[i].hash}, later.counts.of(i));
        }
        drain(); // later's texts go with it
        return !m_cut;
    }

    // Makes room at once for the distinct finds a text of that many bytes
    // may hold.
    void expectBytes(std::uint64_t bytes) {
        if (bytes >= kSegmentMinimum)
            m_scratch.seen.reserve(static_cast<std::size_t>(bytes / kBytesPerDistinctFind));
    }

    // Gives back the memory of a set grown large on one big file, once that
    // file is done; a small set is kept for the next file.
    static void releaseLarge() { scratch().seen.clear(); }

    // Must be called before the result is used.
    void flush() {
        drain();
        m_scratch.seen.handRepeatsTo(m_result.counts);
    }
    // Whether a cancel left finds out.
    bool cut() const { return m_cut; }

private:
    static constexpr std::size_t kBatch = 64;
    static constexpr std::size_t kTextBytes = 4096;
    static constexpr std::size_t kReleaseEvery = 1 << 16;
    // A guess at the bytes of text per new address; the room it makes is
    // bounded by the set's wide slots, and a set that falls short grows.
    static constexpr std::uint64_t kBytesPerDistinctFind = 2048;

    struct Pending {
        HashedText find;
        std::uint64_t count;
    };
    struct Scratch {
        FindSet seen;     // long finds point into the finds of the file at hand
        std::string text; // the lower-case bytes of the finds pending
    };
    static Scratch& scratch() {
        thread_local Scratch perThread;
        return perThread;
    }

    void push(const HashedText& find, std::uint64_t count) {
        m_batch[m_pending++] = {find, count};
        if (m_pending == kBatch)
            lookUpBatch();
    }
    void lookUpBatch() {
        if (m_cut || (m_cancel != nullptr && m_scratch.seen.mayGrowWithin(m_pending) &&
                      m_cancel->load(std::memory_order_relaxed))) {
            m_cut = true;
            m_pending = 0;
            return;
        }
        for (std::size_t i = 0; i < m_pending; ++i)
            m_scratch.seen.prefetchSlot(m_batch[i].find.hash);
        for (std::size_t i = 0; i < m_pending; ++i)
            m_scratch.seen.prefetchNext(m_batch[i].find.hash);
        for (std::size_t i = 0; i < m_pending; ++i)
            add(m_batch[i].find, m_batch[i].count);
        m_pending = 0;
    }
    void drain() {
        lookUpBatch();
        m_textUsed = 0;
    }

    // count: how often the find occurred (more than once when it comes from
    // a later part of the file).
    void add(const HashedText& find, std::uint64_t count) {
        const bool added = m_scratch.seen.add(
            find.text, find.hash, count, m_result.counts,
            [&](std::string_view text) {
                const auto position = static_cast<std::uint32_t>(m_result.finds.size());
                return std::pair{m_result.finds.append(text, find.hash), position};
            },
            [&](std::uint32_t position) { return m_result.finds.items()[position].text; },
            m_cancel);
        if (!added) {
            if (m_scratch.seen.partial()) {
                m_cut = true; // what was dropped leaves the counts lower, as a cut may
                return;
            }
            ++m_result.repeats;
        }
    }

    const ResultFilters& m_filters;
    FileScanResult& m_result;
    const std::atomic<bool>* m_cancel;
    bool m_cut = false;
    Scratch& m_scratch;
    std::array<Pending, kBatch> m_batch;
    std::size_t m_pending = 0;
    std::size_t m_textUsed = 0;
};

FileScanResult unreadable(const InputFile& file) {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Unreadable;
    result.error = file.status().message;
    return result;
}

// What a cancel left: the finds collected so far. A candidate still open at
// the cut is dropped rather than ended there, where it would be cut short.
FileScanResult cutShort(FindCollector& collector, FileScanResult& result) {
    collector.flush();
    result.outcome = FileScanResult::Outcome::Cut;
    return std::move(result);
}

// The whole text was read: scanned, unless a cancel left finds out.
FileScanResult readToTheEnd(FindCollector& collector, FileScanResult& result) {
    collector.flush();
    result.outcome =
        collector.cut() ? FileScanResult::Outcome::Cut : FileScanResult::Outcome::Scanned;
    return std::move(result);
}

// Where reading a file ends: at the size it had when it was opened, so a
// file that keeps growing still ends. A file that tells no size (those under
// /proc) is read for one chunk, which also reports a file that fails to read.
std::uint64_t wholeFileEnd(const InputFile& file) {
    return file.sizeAtOpen() > 0 ? file.sizeAtOpen() : kChunk;
}

// This thread's chunk buffer, behind room for the scanner's carry.
char* chunkBuffer() {
    constexpr std::size_t kHeadroom = AddressScanner::kMaxCandidate;
    thread_local const auto buffer = std::make_unique_for_overwrite<char[]>(kHeadroom + kChunk);
    return buffer.get() + kHeadroom;
}

// A file's first chunk, read once into this thread's chunk buffer: it
// chooses the decoders, then the scan starts from it.
struct FirstChunk {
    std::ptrdiff_t length = 0; // as readAt returned it
    decode::DecoderChoice decoders;
};

FirstChunk readFirstChunk(InputFile& file, std::string_view extension) {
    FirstChunk first;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, wholeFileEnd(file)));
    first.length = file.readAt(chunkBuffer(), want, 0);
    if (first.length > 0)
        first.decoders = decode::DecoderChoice::of(
            extension, std::string_view(chunkBuffer(), static_cast<std::size_t>(first.length)));
    return first;
}

// Scans the bytes from begin up to end (or the end of the file before).
// With first, the chunk at begin is already read, and the bytes go through
// the decoders it chose.
FileScanResult scanRange(InputFile& file, const ResultFilters& filters, std::uint64_t begin,
                         std::uint64_t end, const std::atomic<bool>* cancel,
                         const FirstChunk* first = nullptr) {
    FileScanResult result;
    char* const chunkStart = chunkBuffer();
    FindCollector collector(filters, result, cancel);
    collector.expectBytes(end - begin);
    AddressScanner scanner;
    decode::ScanInto<AddressScanner, CandidateSink> decoded(scanner, collector);
    const std::unique_ptr<decode::TextSink> decoder =
        first != nullptr ? first->decoders.build(decoded) : nullptr;
    for (std::uint64_t offset = begin; offset < end;) {
        const bool firstChunk = first != nullptr && offset == begin;
        const auto want = static_cast<std::size_t>(
            std::min<std::uint64_t>(firstChunk ? kChunk : kStep, end - offset));
        const std::ptrdiff_t n = firstChunk
                                     ? std::min(first->length, static_cast<std::ptrdiff_t>(want))
                                     : file.readAt(chunkStart, want, offset);
        if (n < 0)
            return unreadable(file);
        if (cancel != nullptr && cancel->load())
            return cutShort(collector, result);
        if (n == 0)
            break;
        const std::string_view chunk(chunkStart, static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        result.bytes += static_cast<std::uint64_t>(n);
        if (decoder)
            decoder->write(chunk);
        else
            scanner.feedAfterHeadroom(chunkStart, chunk.size(), collector);
    }
    decoder ? decoder->end() : scanner.finish(collector);
    return readToTheEnd(collector, result);
}

// Segment starts: just after a line feed between each nominal cut and the
// next one. A line break ends every candidate, so the segments scan to the
// same finds as the whole file; a cut with no line feed before the next one
// is dropped, so a file without line feeds is probed once, not once per cut.
std::vector<std::uint64_t> segmentStarts(InputFile& file, unsigned parts,
                                         const std::atomic<bool>* cancel) {
    std::vector<std::uint64_t> starts{0};
    const std::uint64_t size = file.sizeAtOpen();
    constexpr std::size_t kProbe = 64 * 1024;
    const auto probe = std::make_unique_for_overwrite<char[]>(kProbe);
    for (unsigned i = 1; i < parts; ++i) {
        std::uint64_t offset = std::max(size / parts * i, starts.back());
        const std::uint64_t limit = i + 1 < parts ? size / parts * (i + 1) : size;
        bool found = false;
        while (offset < limit) {
            if (cancel != nullptr && cancel->load())
                return starts;
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kProbe, limit - offset));
            const std::ptrdiff_t n = file.readAt(probe.get(), want, offset);
            if (n <= 0)
                return starts;
            const void* lf = std::memchr(probe.get(), '\n', static_cast<std::size_t>(n));
            if (lf != nullptr) {
                offset +=
                    static_cast<std::uint64_t>(static_cast<const char*>(lf) - probe.get()) + 1;
                found = true;
                break;
            }
            offset += static_cast<std::uint64_t>(n);
        }
        if (!found)
            continue;
        if (offset >= size)
            break;
        if (offset > starts.back())
            starts.push_back(offset);
    }
    return starts;
}

FileScanResult scanSegments(InputFile& file, const ResultFilters& filters, unsigned parts,
                            const std::atomic<bool>* cancel, ReadProgress* progress,
                            const FirstChunk* first = nullptr) {
    // The probes for line feeds are no progress.
    file.countReadsIn(nullptr);
    const std::vector<std::uint64_t> starts = segmentStarts(file, parts, cancel);
    file.countReadsIn(progress);
    const std::uint64_t size = file.sizeAtOpen();
    std::vector<FileScanResult> results(starts.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const std::uint64_t end = i + 1 < starts.size() ? starts[i + 1] : size;
        threads.emplace_back([&, i, end] {
            clearUpperVectorState();
            InputFile own;
            if (progress != nullptr)
                own.countReadsIn(progress);
            results[i] = own.openSameAs(file) == InputFile::Open::Ok
                             ? scanRange(own, filters, starts[i], end, cancel)
                             : unreadable(own);
            // A later part cut short is never kept: its finds go here, on
            // the thread that made them, while the first part ends.
            if (results[i].outcome == FileScanResult::Outcome::Cut) {
                results[i] = FileScanResult{};
                results[i].outcome = FileScanResult::Outcome::Cut;
            }
        });
    }
    results[0] = scanRange(file, filters, 0, starts.size() > 1 ? starts[1] : size, cancel, first);
    for (std::thread& t : threads)
        t.join();

    // The first segment was collected on this thread: its set of finds is
    // still here, and the later segments are merged into it. A cut keeps
    // what was read from the start on without a gap.
    FileScanResult whole = std::move(results[0]);
    if (whole.outcome != FileScanResult::Outcome::Scanned)
        return whole;
    FindCollector collector(filters, whole, cancel, true);
    for (std::size_t i = 1; i < results.size(); ++i) {
        if (results[i].outcome == FileScanResult::Outcome::Cut)
            return cutShort(collector, whole);
        if (results[i].outcome != FileScanResult::Outcome::Scanned)
            return std::move(results[i]);
        if (!collector.merge(std::move(results[i])))
            return cutShort(collector, whole);
    }
    return readToTheEnd(collector, whole);
}

} // namespace

namespace {

// Opens the file for scanning; a result to return at once when it cannot be.
std::optional<FileScanResult> openForScan(const std::string& path, const LowerFileName& name,
                                          InputFile& file, const FilePlace* place = nullptr) {
    if (name.name().starts_with('.'))
        return FileScanResult{}; // hidden files count as missing
    switch (place != nullptr ? file.open(path, *place) : file.open(path)) {
    case InputFile::Open::Missing:
        return FileScanResult{};
    case InputFile::Open::Unreadable:
        return unreadable(file);
    case InputFile::Open::Ok:
        break;
    }
    return std::nullopt;
}

// A container or PDF, through its reader into the same scanner.
FileScanResult scanDocument(InputFile& file, const std::string& path, const ResultFilters& filters,
                            const document::DocumentReaders& readers, document::DocumentKind kind,
                            const std::atomic<bool>* cancel) {
    FileScanResult result;
    FindCollector collector(filters, result, cancel);
    AddressScanner scanner;
    decode::ScanInto<AddressScanner, CandidateSink> decoded(scanner, collector);
    document::DocumentRead read = readers.read(kind, file, path, decoded, cancel);
    if (cancel != nullptr && cancel->load())
        return cutShort(collector, result);
    decoded.end();
    collector.flush();
    if (collector.cut())
        return cutShort(collector, result);
    if (!read.readable) {
        FileScanResult failed;
        failed.outcome = FileScanResult::Outcome::Unreadable;
        failed.notes = std::move(read.notes);
        if (cancel == nullptr || !cancel->load())
            failed.notes.push_back(read.error);
        failed.error = std::move(read.error);
        return failed;
    }
    result.outcome = FileScanResult::Outcome::Scanned;
    result.bytes = read.bytes;
    result.notes = std::move(read.notes);
    result.damaged = read.damaged;
    return result;
}

} // namespace

FileScanResult scanFile(const std::string& path, const ResultFilters& filters, unsigned parallel,
                        const std::atomic<bool>* cancel, const document::DocumentReaders* readers,
                        ReadProgress* progress, const FilePlace* place) {
    const LowerFileName name(path);
    InputFile file;
    if (auto refused = openForScan(path, name, file, place))
        return std::move(*refused);
    if (progress != nullptr) {
        progress->size.store(file.sizeAtOpen(), std::memory_order_relaxed);
        file.countReadsIn(progress);
    }
    if (const auto kind = readers ? readers->kindFor(name) : document::DocumentKind::Plain;
        kind != document::DocumentKind::Plain) {
        FileScanResult result = scanDocument(file, path, filters, *readers, kind, cancel);
        FindCollector::releaseLarge();
        return result;
    }
    // Decoders take the file whole; raw bytes may be cut into segments.
    const FirstChunk first = readFirstChunk(file, name.extension());
    FileScanResult result =
        parallel > 1 && file.sizeAtOpen() >= kSegmentMinimum && !first.decoders.decodes()
            ? scanSegments(file, filters, parallel, cancel, progress, &first)
            : scanRange(file, filters, 0, wholeFileEnd(file), cancel, &first);
    FindCollector::releaseLarge();
    return result;
}

FileScanResult scanFileInSegments(const std::string& path, const ResultFilters& filters,
                                  unsigned parts, const std::atomic<bool>* cancel) {
    InputFile file;
    if (auto refused = openForScan(path, LowerFileName(path), file))
        return std::move(*refused);
    FileScanResult result = scanSegments(file, filters, std::max(1U, parts), cancel, nullptr);
    FindCollector::releaseLarge();
    return result;
}

FileScanResult scanText(std::string_view text, const ResultFilters& filters) {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Scanned;
    result.bytes = text.size();
    FindCollector collector(filters, result, nullptr);
    AddressScanner::scan(text, collector);
    collector.flush();
    return result;
}

} // namespace kel
