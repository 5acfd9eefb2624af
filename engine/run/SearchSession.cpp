// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SearchSession.h"

#include "text/ReadProgress.h"
#include "walk/FolderLister.h"

#include <mutex>

namespace kel {

namespace {
// Entries are cut to this many characters in the status line and in the stopped-inside note of
// finish.
constexpr std::size_t kStatusChars = 84;
// Finds merged between two calls of the merge yield: a few milliseconds.
constexpr std::size_t kMergePart = 4 * 1024;

// The first n characters of UTF-8 text (continuation bytes do not count).
std::string_view firstCharacters(std::string_view text, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Any byte that is not a continuation byte starts a character, and the start of character
        // n+1 ends the cut. For "héllo" with n 2, starts fall at bytes 0, 1 and 3, so the cut at 3
        // gives "hé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n)
            return text.substr(0, i);
    }
    return text;
}

std::uint64_t countOf(const FindCounts& counts, std::size_t i) {
    // Empty counts stand for one occurrence of every find.
    return counts.empty() ? 1 : counts.of(i);
}

// Sums up finds [begin, end), on top of what came before.
std::uint64_t foldPrint(std::uint64_t print, const FindList& finds, std::size_t begin,
                        std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        print = (print ^ finds.items()[i].hash) * 0x100000001b3ULL;
    return print;
}
} // namespace

SearchSession::SearchSession(SearchState state, Clock clock, CacheLister cacheLister)
    : m_state(std::move(state)), m_clock(std::move(clock)), m_cacheLister(std::move(cacheLister)) {}

SearchCounters::TimePoint SearchSession::now() const {
    return m_clock ? m_clock() : std::chrono::system_clock::now();
}

bool SearchSession::canResume() const {
    if (m_state.queue.empty())
        return false;
    // Results beside an empty processed list are the part of a file that a
    // stop kept, restored by a later start too.
    return !m_state.processed.empty() || !m_state.results.empty() ||
           (m_halfMerge && m_halfMerge->entry == m_state.queue.front());
}

std::string SearchSession::statusFor(std::string_view entry) {
    return "Searching " + std::string(firstCharacters(entry, kStatusChars));
}

SearchSession::StartResult SearchSession::start(bool queueMayBeEmpty) {
    // The extensions are checked before the queue, so a start with neither reports NoExtensions.
    if (m_state.options.extensions.empty())
        return StartResult::NoExtensions;
    if (m_state.queue.empty() && !queueMayBeEmpty)
        return StartResult::EmptyQueue;
    const auto t = now();
    // Every counter goes back to zero before the start marks them shown and stamps both times.
    m_counters = SearchCounters{};
    m_counters.shown = true;
    m_counters.started = m_counters.lastChange = t;
    m_counters.elapsed = "0 Second";
    m_counters.elapsedSeconds.reset();
    // The pattern, the document readers and the cache listing of this run all use the extensions
    // as they were here, whatever the options become later.
    m_runExtensions = m_state.options.extensions;
    m_queuedCopies.clear();
    for (const std::string& entry : m_state.queue) {
        if (isCacheCopy(entry))
            m_queuedCopies.push_back(entry);
    }
    m_pattern = FilePattern::fromExtensions(m_runExtensions);
    m_filters = ResultFilters(m_state.options.filters, m_state.options.knownTopLevelDomains);
    m_readers = document::DocumentReaders(m_runExtensions);
    m_notes.clear();
    m_abandonedEntry.clear();
    m_listed.clear();
    // A run fed only by streams starts with an empty queue.
    if (m_state.queue.empty()) {
        m_statusLine.clear();
        m_status = {};
    } else {
        showSearching(m_state.queue.front());
    }
    m_running = true;
    return StartResult::Started;
}

// The one-thread path prepares and applies the head on the calling thread, with no cancel flag or
// progress, and does not read again a file already processed.
void SearchSession::step() {
    if (m_state.queue.empty()) {
        finish();
        return;
    }
    const std::string& head = m_state.queue.front();
    EntryWork work;
    if (entryKind(head) == EntryKind::File && m_state.processed.contains(head)) {
        work.kind = EntryWork::Kind::KnownFile;
    } else {
        const FilePlace place = placeOf(0);
        work = prepare(head, nullptr, nullptr, &place);
    }
    applyHead(std::move(work));
}

// It is const, so many workers can call it at once while the pumping thread applies earlier
// entries. The entry's kind chooses between cache listing, folder listing and file scanning.
EntryWork SearchSession::prepare(const std::string& entry, const std::atomic<bool>* cancel,
                                 ReadProgress* progress, const FilePlace* place) const {
    EntryWork work;
    switch (entryKind(entry)) {
    case EntryKind::InternetCache:
        work.kind = EntryWork::Kind::InternetCache;
        if (m_cacheLister) {
            // The listing replaces its local copies: one at a time.
            static std::mutex listing;
            const std::lock_guard lock(listing);
            work.children = m_cacheLister(m_runExtensions, cancel, m_queuedCopies);
        }
        break;
    case EntryKind::Folder: {
        work.kind = EntryWork::Kind::Folder;
        FolderListing listing = listFolder(entry, m_pattern, m_excluded,
                                           place != nullptr && place->folder ? place : nullptr);
        work.children = std::move(listing.entries);
        work.failure = std::move(listing.failure);
        work.folder = std::move(listing.folder);
        work.plainFiles = std::move(listing.plainFiles);
        break;
    }
    case EntryKind::File:
        work.kind = EntryWork::Kind::File;
        work.scan = scanFile(entry, m_filters, m_fileParallelism, cancel, &m_readers, progress,
                             place != nullptr && place->folder ? place : nullptr);
        break;
    }
    return work;
}

bool SearchSession::applyHead(EntryWork&& work, const MergeYield& yield) {
    // With nothing queued there is no head to apply, and that still counts as applied.
    if (m_state.queue.empty())
        return true;
    const std::string& head = m_state.queue.front();
    showSearching(head);
    switch (work.kind) {
    case EntryWork::Kind::InternetCache:
    case EntryWork::Kind::Folder:
        if (!work.failure.empty()) {
            ++m_counters.unreadable;
            m_notes.push_back(head + ": " + work.failure);
        }
        holdListedFolder(work);
        appendToQueue(std::move(work.children));
        break;
    case EntryWork::Kind::KnownFile:
        // Read before: the processed list only grows during a run.
        break;
    case EntryWork::Kind::File:
        // A cache copy that is gone counts as unreadable here, not in applyFileScan, which ignores
        // Missing.
        if (work.scan.outcome == FileScanResult::Outcome::Missing && isCacheCopy(head)) {
            ++m_counters.unreadable;
        } else if (!m_state.processed.contains(head)) {
            const auto outcome = work.scan.outcome;
            const std::vector<std::string> notes = std::move(work.scan.notes);
            if (!applyFileScan(std::move(work.scan), head, yield ? yield : m_mergeYield)) {
                // A merge stopped by the yield leaves the head queued and named for finish's
                // status line.
                m_abandonedEntry = head;
                return false;
            }
            // A cut read is never marked processed, so the file stays at the head. It is named as
            // abandoned only while a half merge of it is kept.
            if (outcome == FileScanResult::Outcome::Cut) {
                if (m_halfMerge && m_halfMerge->entry == head)
                    m_abandonedEntry = head;
                return false;
            }
            m_state.processed.append(head);
            for (const std::string& note : notes)
                m_notes.push_back(head + ": " + note);
            // Only a scanned file moves the processed counter, but it takes the list's full size,
            // so files that were skipped before catch up then.
            if (outcome == FileScanResult::Outcome::Scanned)
                m_counters.processed = static_cast<std::int64_t>(m_state.processed.size());
        }
        break;
    }
    m_state.queue.pop_front();
    ++m_queuePops;
    // The entry at queue index i is number m_queuePops + i. A listing is dropped once all its
    // children have left the queue: with first 10 and 5 children, once pops reach 15.
    while (!m_listed.empty() &&
           m_listed.front().first + m_listed.front().plain.size() <= m_queuePops)
        m_listed.pop_front();
    updateQueueCounters();
    // From here on the workers read the next head: name it.
    if (!m_state.queue.empty())
        showSearching(m_state.queue.front());
    return true;
}

// Reuses the strings' storage: this runs once per entry.
void SearchSession::showSearching(std::string_view entry) {
    // applyHead names the head both before and after applying, so a name already shown is left as
    // it is.
    if (m_status.kind == Status::Kind::Searching && m_status.entry == entry)
        return;
    m_statusLine.assign("Searching ");
    m_statusLine.append(firstCharacters(entry, kStatusChars));
    m_status.kind = Status::Kind::Searching;
    m_status.entry.assign(entry);
}

bool SearchSession::applyFileScan(FileScanResult&& scan, std::string_view path,
                                  const MergeYield& yield) {
    const bool cut = scan.outcome == FileScanResult::Outcome::Cut;
    switch (scan.outcome) {
    case FileScanResult::Outcome::Missing:
        return true;
    case FileScanResult::Outcome::Unreadable:
        ++m_counters.unreadable;
        return true;
    case FileScanResult::Outcome::Cut:
        // Nothing read: nothing to keep, and nothing was done.
        if (scan.bytes == 0 && scan.finds.size() == 0)
            return true;
        break;
    case FileScanResult::Outcome::Scanned:
        break;
    }
    // The merge fails only when the yield stops it; the bytes, filtered and repeated counts are
    // then left out.
    if (!mergeFinds(scan.finds, scan.counts, path, yield, cut))
        return false;
    if (scan.damaged)
        ++m_counters.unreadable;
    m_counters.bytesRead += scan.bytes;
    m_counters.filtered += static_cast<std::int64_t>(scan.filtered);
    m_counters.duplicates += static_cast<std::int64_t>(scan.repeats);
    return true;
}

void SearchSession::makeRoomFor(const EntryWork& work) {
    // SearchRun calls this before it locks the gate, so room for the file's finds is reserved
    // outside the gate.
    if (work.kind == EntryWork::Kind::File)
        m_state.results.reserveIndex(work.scan.finds.size());
}

// Merges in parts, so that a reader of the lists gets in between and a stop
// can leave a huge file behind. A cut read's finds are remembered as merged,
// with the occurrences it counted, for the next read of the same file.
bool SearchSession::mergeFinds(FindList& finds, FindCounts& counts, std::string_view path,
                               const MergeYield& yield, bool cut) {
    // These buffers are kept per thread and reused, so merging does not allocate them anew for
    // each file.
    thread_local IndexedList::Positions positions;
    thread_local std::vector<std::uint64_t> partCounts;
    const std::size_t first = alreadyMerged(finds, counts, path);
    std::uint64_t print = 0;
    // The finds already merged go through appendAndRelease again for their positions, and only the
    // occurrences not counted then are recorded. A find counted 3 times then and 5 now records 2,
    // and a whole earlier read records 0.
    if (first > 0) {
        // Already in the list: only the occurrences not counted then.
        print = m_halfMerge->print;
        partCounts.resize(first);
        for (std::size_t i = 0; i < first; ++i)
            partCounts[i] = m_halfMerge->whole ? 0 : countOf(counts, i) - m_halfMerge->counted[i];
        m_state.results.appendAndRelease(finds, 0, first, &positions);
        m_state.sources.record(positions, partCounts, m_state.results.size(), path);
    }
    // The half merge is cleared before merging. It is set again only if the yield stops this merge
    // or the read was cut.
    m_halfMerge.reset();
    const auto remember = [&](std::size_t merged) {
        // whole is true for a read that reached the end, so its merged finds add no occurrences on
        // a later pass. A cut read keeps each find's count to subtract later.
        HalfMerge half{std::string(path), merged, print, !cut, {}};
        if (cut) {
            half.counted.resize(merged);
            for (std::size_t i = 0; i < merged; ++i)
                half.counted[i] = countOf(counts, i);
        }
        m_halfMerge = std::move(half);
    };
    for (std::size_t begin = first; begin < finds.size(); begin += kMergePart) {
        // The first part is always merged, so every call makes progress. For example, 10,000 finds
        // from 0 go as [0, 4096), [4096, 8192) and [8192, 10000), with the yield asked before the
        // second and third.
        if (begin > first && yield && !yield()) {
            remember(begin);
            return false;
        }
        const std::size_t end = std::min(finds.size(), begin + kMergePart);
        print = foldPrint(print, finds, begin, end);
        partCounts.resize(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            partCounts[i - begin] = countOf(counts, i);
        const std::size_t before = m_state.results.size();
        m_counters.duplicates += static_cast<std::int64_t>(
            m_state.results.appendAndRelease(finds, begin, end, &positions));
        m_state.sources.record(positions, partCounts, before, path);
        if (m_state.results.size() != before)
            m_counters.found = static_cast<std::int64_t>(m_state.results.size());
    }
    // A cut read is remembered with all its finds merged, so a later read of the file that gives
    // the same first finds merges only those past them.
    if (cut)
        remember(finds.size());
    return true;
}

// The finds of path that an earlier, stopped merge already took: only when
// the file gave the same first finds, at least as often, and they are all
// still in the results. Otherwise none, and the file is merged whole.
std::size_t SearchSession::alreadyMerged(const FindList& finds, const FindCounts& counts,
                                         std::string_view path) const {
    // Another path, no half merge, or fewer finds now than were merged then means nothing is
    // skipped.
    if (!m_halfMerge || m_halfMerge->entry != path || m_halfMerge->merged > finds.size())
        return 0;
    const std::size_t merged = m_halfMerge->merged;
    if (foldPrint(0, finds, 0, merged) != m_halfMerge->print)
        return 0;
    for (std::size_t i = 0; i < merged; ++i) {
        // A count lower than the one recorded would take the subtraction in mergeFinds below zero,
        // so the file is merged whole instead.
        if (!m_halfMerge->whole && m_halfMerge->counted[i] > countOf(counts, i))
            return 0;
        // A find that has left the results since the stop also means a whole merge.
        if (!m_state.results.contains(finds.items()[i].text))
            return 0;
    }
    return merged;
}

void SearchSession::scanLine(std::string_view line, std::string_view source) {
    applyFileScan(scanText(line, m_filters), source, m_mergeYield);
}

void SearchSession::holdListedFolder(EntryWork& work) {
    // Nothing is held for an unopened folder, for no children, or for more file flags than
    // children.
    if (!work.folder || work.children.empty() || work.plainFiles.size() > work.children.size())
        return;
    const std::string& first = work.children.front();
    ListedEntries listed;
    // This runs before the children are queued and before the head is popped, so the first child
    // will be number m_queuePops + queue size.
    listed.first = m_queuePops + m_state.queue.size();
    // The search for '/' skips the last character, so a trailing slash is ignored: both "/x/y/z"
    // and "/x/y/z/" give "/x/y/".
    listed.folderPath = first.substr(0, first.find_last_of('/', first.size() - 2) + 1);
    listed.folder = std::move(work.folder);
    // Subfolders are listed as themselves, never through links.
    listed.plain.assign(work.children.size() - work.plainFiles.size(), true);
    listed.plain.insert(listed.plain.end(), work.plainFiles.begin(), work.plainFiles.end());
    m_listed.push_back(std::move(listed));
}

FilePlace SearchSession::placeOf(std::size_t queueIndex) const {
    const std::uint64_t at = m_queuePops + queueIndex;
    // Listings are appended with rising first, so upper_bound finds the last one starting at or
    // before this entry.
    const auto after =
        std::upper_bound(m_listed.begin(), m_listed.end(), at,
                         [](std::uint64_t i, const ListedEntries& l) { return i < l.first; });
    if (after == m_listed.begin() || queueIndex >= m_state.queue.size())
        return {};
    const ListedEntries& listed = *std::prev(after);
    if (at - listed.first >= listed.plain.size())
        return {};
    // Only an entry of that folder: the queue may have changed between runs.
    const std::string& entry = m_state.queue[queueIndex];
    const std::size_t slash = entry.find('/', listed.folderPath.size());
    // The entry must lie directly in the folder: for "/x/y/", both "/x/y/z" and "/x/y/z/" pass,
    // but "/x/y/z/w" does not.
    if (!entry.starts_with(listed.folderPath) ||
        (slash != std::string::npos && slash + 1 != entry.size()))
        return {};
    return {listed.folder, listed.plain[at - listed.first]};
}

void SearchSession::appendToQueue(std::vector<std::string>&& entries) {
    for (std::string& entry : entries)
        m_state.queue.push_back(std::move(entry));
}

void SearchSession::updateQueueCounters() {
    m_counters.queued = static_cast<std::int64_t>(m_state.queue.size());
    m_counters.total = m_counters.queued + static_cast<std::int64_t>(m_state.processed.size());
}

void SearchSession::finish() {
    m_running = false;
    m_listed.clear();
    // A stop before the first entry was applied would leave the start's zeros
    // beside a full queue.
    updateQueueCounters();
    m_counters.lastChange = now();
    countElapsed();
    m_statusLine = "Search Completed.";
    m_status = {Status::Kind::Completed, {}};
    // This is set when a merge of the head was stopped, or when a cut left a half merge of it.
    if (!m_abandonedEntry.empty()) {
        m_status = {Status::Kind::StoppedInside, m_abandonedEntry};
        m_statusLine += " Stopped inside " +
                        std::string(firstCharacters(m_abandonedEntry, kStatusChars)) +
                        ", which stays in the queue; the addresses found in it so far are kept.";
    }
}

void SearchSession::updateElapsed() {
    if (m_running)
        countElapsed();
}

void SearchSession::countElapsed() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now() - m_counters.started).count();
    m_counters.elapsedSeconds = seconds;
    m_counters.elapsed = std::to_string(seconds) + " Seconds";
}

} // namespace kel
