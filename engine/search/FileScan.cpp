#include "search/FileScan.h"

#include <absl/container/flat_hash_set.h>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "decode/DecoderChoice.h"
#include "decode/ScanInto.h"
#include "document/DocumentReaders.h"
#include "search/AddressScanner.h"
#include "search/ShortKeyMap.h"
#include "text/InputFile.h"

namespace kel {

namespace {

constexpr std::size_t kChunk = 1 << 20;
// Files at least this large are cut into line-aligned segments scanned side
// by side; smaller ones are not worth the extra threads.
constexpr std::uint64_t kSegmentMinimum = 32ULL << 20;
constexpr std::uint64_t kToEnd = std::numeric_limits<std::uint64_t>::max();

// Applies the filters and folds repeats within one file. Finds are looked
// up in small batches whose hash slots are prefetched first: on large files
// the lookups are bound by memory latency, not by computation. The set and
// the batch are kept per thread, so small files allocate nothing for them.
class FindCollector final : public CandidateSink {
public:
    // continuing: result holds what the last collector on this thread
    // collected, and goes on from there.
    FindCollector(const ResultFilters& filters, FileScanResult& result, bool continuing = false)
        : m_filters(filters), m_result(result), m_scratch(scratch()) {
        if (!continuing)
            m_scratch.seen.clear();
    }

    void candidate(std::string_view address) override {
        std::string& lower = m_scratch.batch[m_batchSize];
        lower.assign(address);
        if (!m_filters.accept(lower)) {
            ++m_result.filtered;
            return;
        }
        if (m_scratch.seen.capacity() >= kPrefetchFromCapacity)
            m_scratch.seen.prefetch(lower);
        if (++m_batchSize == kBatch)
            flush();
    }

    // Takes over the finds of a later part of the same file.
    void merge(FileScanResult&& later) {
        flush();
        m_result.filtered += later.filtered;
        m_result.repeats += later.repeats;
        m_result.bytes += later.bytes;
        const auto& finds = later.finds.items();
        for (std::size_t i = 0; i < finds.size(); ++i)
            add(finds[i].text, finds[i].hash, later.counts[i]);
    }

    // Must be called before the result is used.
    void flush() {
        for (std::size_t i = 0; i < m_batchSize; ++i)
            add(m_scratch.batch[i], FindList::hashOf(m_scratch.batch[i]));
        m_batchSize = 0;
    }

private:
    static constexpr std::size_t kBatch = 16;

    struct Scratch {
        ShortKeyMap seen; // to the find's index; long keys point into the finds of the file at hand
        std::array<std::string, kBatch> batch;
    };
    static Scratch& scratch() {
        thread_local Scratch perThread;
        return perThread;
    }

    void add(std::string_view address, std::size_t hash, std::uint64_t count = 1) {
        if (const auto it = m_scratch.seen.find(address, hash); it != m_scratch.seen.end()) {
            ++m_result.repeats;
            m_result.counts[it->second] += count;
            return;
        }
        const auto index = static_cast<std::uint32_t>(m_result.counts.size());
        m_scratch.seen.emplace(ShortKey(m_result.finds.append(address, hash)), index);
        m_result.counts.push_back(count);
    }

    const ResultFilters& m_filters;
    FileScanResult& m_result;
    Scratch& m_scratch;
    std::size_t m_batchSize = 0;
};

FileScanResult unreadable(const InputFile& file) {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Unreadable;
    result.error = file.status().message;
    return result;
}

FileScanResult cancelled() {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Unreadable;
    result.error = "cancelled";
    return result;
}

// Scans the bytes from begin up to end (kToEnd: to the end of the file,
// however far it has grown). With a name, the file is read through the
// decoders its first bytes call for (engine/decode), if any.
FileScanResult scanRange(InputFile& file, const ResultFilters& filters, std::uint64_t begin,
                         std::uint64_t end, const std::atomic<bool>* cancel,
                         std::string_view decodeName = {}) {
    FileScanResult result;
    thread_local const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    FindCollector collector(filters, result);
    AddressScanner scanner;
    decode::ScanInto<AddressScanner, CandidateSink> decoded(scanner, collector);
    std::unique_ptr<decode::TextSink> decoder;
    for (std::uint64_t offset = begin; offset < end;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - offset));
        const std::ptrdiff_t n = file.readAt(buffer.get(), want, offset);
        if (n < 0)
            return unreadable(file);
        if (cancel != nullptr && cancel->load())
            return cancelled();
        if (n == 0)
            break;
        const std::string_view chunk(buffer.get(), static_cast<std::size_t>(n));
        if (offset == 0 && !decodeName.empty())
            decoder = decode::chooseDecoder(decodeName, chunk, decoded);
        offset += static_cast<std::uint64_t>(n);
        result.bytes += static_cast<std::uint64_t>(n);
        decoder ? decoder->write(chunk) : scanner.feed(chunk, collector);
        // A short read that reaches the size seen at opening is the end;
        // this saves a second read() on every small file.
        if (static_cast<std::size_t>(n) < want && offset >= file.sizeAtOpen() && offset > 0)
            break;
    }
    decoder ? decoder->end() : scanner.finish(collector);
    collector.flush();
    result.outcome = FileScanResult::Outcome::Scanned;
    return result;
}

// Segment starts: just after a line feed near each nominal cut. A line
// break ends every candidate, so the segments scan to the same finds as
// the whole file.
std::vector<std::uint64_t> segmentStarts(InputFile& file, unsigned parts) {
    std::vector<std::uint64_t> starts{0};
    const std::uint64_t size = file.sizeAtOpen();
    char probe[4096];
    for (unsigned i = 1; i < parts; ++i) {
        std::uint64_t offset = std::max(size / parts * i, starts.back());
        for (;;) {
            const std::ptrdiff_t n = file.readAt(probe, sizeof probe, offset);
            if (n <= 0)
                return starts;
            const void* lf = std::memchr(probe, '\n', static_cast<std::size_t>(n));
            if (lf != nullptr) {
                offset += static_cast<std::uint64_t>(static_cast<const char*>(lf) - probe) + 1;
                break;
            }
            offset += static_cast<std::uint64_t>(n);
        }
        if (offset >= size)
            break;
        if (offset > starts.back())
            starts.push_back(offset);
    }
    return starts;
}

FileScanResult scanSegments(const std::string& path, InputFile& file, const ResultFilters& filters,
                            unsigned parts, const std::atomic<bool>* cancel) {
    const std::vector<std::uint64_t> starts = segmentStarts(file, parts);
    std::vector<FileScanResult> results(starts.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const std::uint64_t end = i + 1 < starts.size() ? starts[i + 1] : kToEnd;
        threads.emplace_back([&, i, end] {
            InputFile own;
            results[i] = own.open(path) == InputFile::Open::Ok
                             ? scanRange(own, filters, starts[i], end, cancel)
                             : unreadable(own);
        });
    }
    results[0] = scanRange(file, filters, 0, starts.size() > 1 ? starts[1] : kToEnd, cancel);
    for (std::thread& t : threads)
        t.join();

    // The first segment was collected on this thread: its set of finds is
    // still here, and the later segments are merged into it.
    FileScanResult whole = std::move(results[0]);
    if (whole.outcome != FileScanResult::Outcome::Scanned)
        return whole;
    FindCollector collector(filters, whole, true);
    for (std::size_t i = 1; i < results.size(); ++i) {
        if (results[i].outcome != FileScanResult::Outcome::Scanned)
            return std::move(results[i]);
        collector.merge(std::move(results[i]));
    }
    collector.flush();
    return whole;
}

} // namespace

namespace {

bool isHidden(const std::string& path) {
    const auto slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0;
}

// Whether the file is read through decoders, which take it whole.
bool decodes(const std::string& path, InputFile& file) {
    char head[decode::kHeadSize];
    const std::ptrdiff_t n = file.readAt(head, sizeof head, 0);
    return n > 0 && decode::claims(path, std::string_view(head, static_cast<std::size_t>(n)));
}

// Opens the file for scanning; a result to return at once when it cannot be.
std::optional<FileScanResult> openForScan(const std::string& path, InputFile& file) {
    if (isHidden(path))
        return FileScanResult{}; // hidden files count as missing
    switch (file.open(path)) {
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
    FindCollector collector(filters, result);
    AddressScanner scanner;
    decode::ScanInto<AddressScanner, CandidateSink> decoded(scanner, collector);
    document::DocumentRead read = readers.read(kind, file, path, decoded, cancel);
    decoded.end();
    collector.flush();
    if (!read.readable) {
        FileScanResult failed;
        failed.outcome = FileScanResult::Outcome::Unreadable;
        failed.error = std::move(read.error);
        return failed;
    }
    result.outcome = FileScanResult::Outcome::Scanned;
    result.bytes = read.bytes;
    result.notes = std::move(read.notes);
    return result;
}

} // namespace

FileScanResult scanFile(const std::string& path, const ResultFilters& filters, unsigned parallel,
                        const std::atomic<bool>* cancel, const document::DocumentReaders* readers) {
    InputFile file;
    if (auto refused = openForScan(path, file))
        return std::move(*refused);
    if (const auto kind = readers ? readers->kindFor(path) : document::DocumentKind::Plain;
        kind != document::DocumentKind::Plain)
        return scanDocument(file, path, filters, *readers, kind, cancel);
    if (parallel > 1 && file.sizeAtOpen() >= kSegmentMinimum && !decodes(path, file))
        return scanSegments(path, file, filters, parallel, cancel);
    return scanRange(file, filters, 0, kToEnd, cancel, path);
}

FileScanResult scanFileInSegments(const std::string& path, const ResultFilters& filters,
                                  unsigned parts, const std::atomic<bool>* cancel) {
    InputFile file;
    if (auto refused = openForScan(path, file))
        return std::move(*refused);
    return scanSegments(path, file, filters, std::max(1U, parts), cancel);
}

FileScanResult scanText(std::string_view text, const ResultFilters& filters) {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Scanned;
    result.bytes = text.size();
    FindCollector collector(filters, result);
    AddressScanner::scan(text, collector);
    collector.flush();
    return result;
}

} // namespace kel
