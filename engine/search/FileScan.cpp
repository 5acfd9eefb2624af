#include "search/FileScan.h"

#include <absl/container/flat_hash_set.h>
#include <memory>

#include "search/AddressScanner.h"
#include "text/InputFile.h"
#include "text/TextFile.h"

namespace kel {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Applies the filters and folds repeats within one file.
class FindCollector final : public CandidateSink {
public:
    FindCollector(const ResultFilters& filters, FileScanResult& result)
        : m_filters(filters), m_result(result) {}

    void candidate(std::string_view address) override {
        m_lower.assign(address);
        if (!m_filters.Fil_Mail(m_lower)) {
            ++m_result.filtered;
            return;
        }
        if (m_seen.contains(m_lower)) {
            ++m_result.repeats;
            return;
        }
        m_result.finds.push_back(m_lower);
        m_seen.insert(m_lower);
    }

private:
    const ResultFilters& m_filters;
    FileScanResult& m_result;
    std::string m_lower;
    absl::flat_hash_set<std::string> m_seen;
};

} // namespace

FileScanResult scanFile(const std::string& path, const ResultFilters& filters) {
    FileScanResult result;
    if (!fileExists(path))
        return result;
    InputFile file;
    switch (file.open(path)) {
    case InputFile::Open::Missing:
        return result;
    case InputFile::Open::Unreadable:
        result.outcome = FileScanResult::Outcome::Unreadable;
        result.error = file.status().message;
        return result;
    case InputFile::Open::Ok:
        break;
    }
    thread_local std::unique_ptr<char[]> buffer(new char[kChunk]);
    FindCollector collector(filters, result);
    AddressScanner scanner;
    for (;;) {
        const std::ptrdiff_t n = file.read(buffer.get(), kChunk);
        if (n < 0) {
            FileScanResult failed;
            failed.outcome = FileScanResult::Outcome::Unreadable;
            failed.error = file.status().message;
            return failed;
        }
        if (n == 0)
            break;
        result.bytes += static_cast<std::uint64_t>(n);
        scanner.feed(std::string_view(buffer.get(), static_cast<std::size_t>(n)), collector);
    }
    scanner.finish(collector);
    result.outcome = FileScanResult::Outcome::Scanned;
    return result;
}

FileScanResult scanText(std::string_view text, const ResultFilters& filters) {
    FileScanResult result;
    result.outcome = FileScanResult::Outcome::Scanned;
    result.bytes = text.size();
    FindCollector collector(filters, result);
    AddressScanner::scan(text, collector);
    return result;
}

} // namespace kel
