/*
 * Drives one search over a queue of entries (the internet cache marker, folders, files) with its
 * counters, status line and notes. start fixes the run's extensions, pattern, filters and readers;
 * prepare does the reading and scanning of one entry without changing the state; applyHead then
 * folds that work into the state for the queue's head and pops it. step chains the two for one
 * entry, and finish ends the run once the queue is empty.
 */
#include "search/SearchSession.h"

#include "search/FolderLister.h"

#include <mutex>

namespace kel {

namespace {
// The status line shows at most this many characters of the entry.
constexpr std::size_t kStatusChars = 84;

// The first n characters of UTF-8 text (continuation bytes do not count).
std::string_view firstCharacters(std::string_view text, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character is counted at each non-continuation byte. Example: "aéb" with n = 2 counts
        // 'a' and the lead byte of 'é', stops at 'b' and returns "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n)
            return text.substr(0, i);
    }
    return text;
}
} // namespace

SearchSession::SearchSession(SearchState state, Clock clock, CacheLister cacheLister)
    : m_state(std::move(state)), m_clock(std::move(clock)), m_cacheLister(std::move(cacheLister)) {}

SearchCounters::TimePoint SearchSession::now() const {
    // With no clock given, the system clock is used.
    return m_clock ? m_clock() : std::chrono::system_clock::now();
}

bool SearchSession::canResume() const {
    return !m_state.queue.empty() && !m_state.processed.empty();
}

std::string SearchSession::statusFor(std::string_view entry) {
    return "Searching " + std::string(firstCharacters(entry, kStatusChars));
}

// Fails without extensions, and on an empty queue unless the caller allows it; nothing is reset on
// failure.
SearchSession::StartResult SearchSession::start(bool queueMayBeEmpty) {
    if (m_state.options.extensions.empty())
        return StartResult::NoExtensions;
    if (m_state.queue.empty() && !queueMayBeEmpty)
        return StartResult::EmptyQueue;
    const auto t = now();
    m_counters = SearchCounters{};
    m_counters.shown = true;
    m_counters.started = m_counters.lastChange = t;
    m_counters.elapsed = "0 Second";
    // The run keeps its own copy of the extensions, so the pattern and readers built from it stay
    // fixed for the run.
    m_runExtensions = m_state.options.extensions;
    m_pattern = FilePattern::fromExtensions(m_runExtensions);
    m_filters = ResultFilters(m_state.options.filters);
    m_readers = document::DocumentReaders(m_runExtensions);
    m_notes.clear();
    m_running = true;
    return StartResult::Started;
}

void SearchSession::step() {
    if (m_state.queue.empty()) {
        finish();
        return;
    }
    const std::string& head = m_state.queue.front();
    EntryWork work;
    // A file already processed is not read again.
    if (entryKind(head) == EntryKind::File && m_state.processed.contains(head))
        work.kind = EntryWork::Kind::KnownFile;
    else
        work = prepare(head);
    applyHead(std::move(work));
}

// Reads only the settings fixed by start and writes nothing to the session, which is what lets
// SearchRun call it on worker threads.
EntryWork SearchSession::prepare(const std::string& entry, const std::atomic<bool>* cancel) const {
    EntryWork work;
    switch (entryKind(entry)) {
    case EntryKind::InternetCache:
        work.kind = EntryWork::Kind::InternetCache;
        if (m_cacheLister) {
            // The listing replaces its local copies: one at a time.
            static std::mutex listing;
            const std::lock_guard lock(listing);
            work.children = m_cacheLister(m_runExtensions, cancel);
        }
        break;
    case EntryKind::Folder:
        work.kind = EntryWork::Kind::Folder;
        work.children = listFolder(entry, m_pattern);
        break;
    case EntryKind::File:
        work.kind = EntryWork::Kind::File;
        work.scan = scanFile(entry, m_filters, m_fileParallelism, cancel, &m_readers);
        break;
    }
    return work;
}

void SearchSession::applyHead(EntryWork work) {
    // Work arriving after the queue has emptied is dropped.
    if (m_state.queue.empty())
        return;
    const std::string& head = m_state.queue.front();
    // Reuses the line's storage: this runs once per entry.
    m_statusLine.assign("Searching ");
    m_statusLine.append(firstCharacters(head, kStatusChars));
    switch (work.kind) {
    case EntryWork::Kind::InternetCache:
    case EntryWork::Kind::Folder:
        appendToQueue(std::move(work.children));
        break;
    case EntryWork::Kind::KnownFile:
        // Read before: the processed list only grows during a run.
        break;
    case EntryWork::Kind::File:
        // A cache copy that has gone is counted unreadable and is not added to the processed list.
        if (work.scan.outcome == FileScanResult::Outcome::Missing && isCacheCopy(head)) {
            ++m_counters.unreadable;
        } else if (!m_state.processed.contains(head)) {
            m_state.processed.append(head);
            for (const std::string& note : work.scan.notes)
                m_notes.push_back(head + ": " + note);
            applyFileScan(std::move(work.scan), head);
        }
        break;
    }
    m_state.queue.pop_front();
    ++m_queuePops;
    updateQueueCounters();
}

void SearchSession::applyFileScan(FileScanResult&& scan, std::string_view path) {
    switch (scan.outcome) {
    case FileScanResult::Outcome::Missing:
        return;
    case FileScanResult::Outcome::Unreadable:
        ++m_counters.unreadable;
        return;
    case FileScanResult::Outcome::Scanned:
        break;
    }
    m_counters.bytesRead += scan.bytes;
    m_counters.filtered += static_cast<std::int64_t>(scan.filtered);
    m_counters.duplicates += static_cast<std::int64_t>(scan.repeats);
    // Results at or after this position are the ones this file added, which record needs.
    const std::size_t before = m_state.results.size();
    // Reused between calls on the same thread to avoid an allocation per file.
    thread_local std::vector<std::uint32_t> positions;
    m_counters.duplicates +=
        static_cast<std::int64_t>(m_state.results.appendAllUnique(scan.finds, &positions));
    m_state.sources.record(positions, scan.counts, before, path);
    if (m_state.results.size() != before)
        m_counters.found = static_cast<std::int64_t>(m_state.results.size());
    m_counters.processed = static_cast<std::int64_t>(m_state.processed.size());
}

void SearchSession::scanLine(std::string_view line, std::string_view source) {
    FileScanResult scan = scanText(line, m_filters);
    // Scanned text is not a file, so the processed count set by applyFileScan is put back.
    const auto processed = m_counters.processed;
    applyFileScan(std::move(scan), source);
    m_counters.processed = processed;
}

void SearchSession::appendToQueue(std::vector<std::string>&& entries) {
    for (std::string& entry : entries)
        m_state.queue.push_back(std::move(entry));
}

void SearchSession::updateQueueCounters() {
    m_counters.queued = static_cast<std::int64_t>(m_state.queue.size());
    // Example: 3 queued and 7 processed give a total of 10.
    m_counters.total = m_counters.queued + static_cast<std::int64_t>(m_state.processed.size());
}

void SearchSession::finish() {
    m_running = false;
    m_counters.lastChange = now();
    m_counters.elapsed = elapsedText();
    m_statusLine = "Search Completed.";
}

void SearchSession::updateElapsed() {
    if (m_running)
        m_counters.elapsed = elapsedText();
}

std::string SearchSession::elapsedText() const {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now() - m_counters.started).count();
    return std::to_string(seconds) + " Seconds";
}

} // namespace kel
