// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sift/BlockLineReader.h"
#include "sift/EntryList.h"
#include "sift/FilterCounters.h"
#include "sift/HashedLine.h"
#include "sift/LineKeys.h"
#include "sift/LineTable.h"

#include <absl/container/flat_hash_set.h>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The filter window's engine: the queue of list files, the files processed,
// the distinct address lines found and the counters, worked one file per
// tick. A line with an "@" anywhere is one entry, compared exactly (or as
// the line keys tell); the first occurrence is kept, with its own bytes. One thread at a time works
// on a session (FilterRun drives it on a worker); the lists it hands out can be read from any
// thread.
class FilterSession {
public:
    // Called after every block of lines inside a file, so a driver can
    // report progress while a large file is being read.
    using ChunkHook = std::function<void()>;

    FilterSession();

    // How lines count as the same; set before any line is offered.
    void setLineKeys(LineKeys keys);
    // Reads the files by mapping them (see MappedText), where that can be
    // done: the lines found are kept where they lie, with no copy, and the
    // found list holds each such file's mapping.
    void setMapFiles(bool map) { m_mapFiles = map; }

    bool isQueued(const std::string& path) const { return m_queued.contains(path); }
    // Appends unless the path is queued already; tells whether it did.
    bool addToQueue(std::string path);
    void removeFromQueue(const std::vector<std::string>& paths);
    void clearQueue();

    // An emptied list is a new object: readers of the old one keep it.
    void clearFound();
    void clearProcessed();
    void resetCounters();

    // One step of a run: reads the head of the queue and moves it to the
    // processed list. False when the queue was empty, that is the run ends.
    bool processNextFile(const ChunkHook& everyChunk = {});
    // Offers every line of the file; a path without an ordinary file behind
    // it is skipped silently, a file that cannot be read is counted.
    void filterFile(const std::string& path, const ChunkHook& everyChunk = {});
    // Offers one line that holds an "@".
    void offerLine(std::string_view line);

    // "Emails Found:N", "Duplicate Emails:N", "Invalid Emails:N" and, only
    // when some files could not be read, "Unreadable Files:N".
    std::string summary(std::string_view lineBreak = "\r\n") const;

    const std::deque<std::string>& queue() const { return m_queue; }
    std::shared_ptr<const EntryList> found() const { return m_found; }
    std::shared_ptr<const EntryList> processed() const { return m_processed; }
    const FilterCounters& counters() const { return m_counters; }
    // A message for each file that could not be read since the counters were reset.
    const std::vector<std::string>& unreadable() const { return m_unreadable; }

private:
    // key: the part of line that counts, hashed.
    void addLine(const HashedLine& key, std::string_view line);
    // The lines of a block with an "@", each with its key hashed, and how
    // many had none.
    struct KeyedLines {
        std::vector<HashedLine> keys;
        std::vector<std::string_view> lines; // empty when the keys are the lines
        std::uint64_t invalid = 0;
        std::vector<std::uint8_t> hasAt; // of the lines split, when the splitting tells
    };
    // hasAt: whether each line holds an "@", when known.
    template <bool Exact>
    void keyLines(const std::vector<std::string_view>& lines, const std::uint8_t* hasAt,
                  KeyedLines& out) const;
    void insertKeyed(const KeyedLines& block);
    // False when the file cannot be mapped: it is then to be read.
    bool filterMapped(const std::string& path, const ChunkHook& everyChunk);

    std::deque<std::string> m_queue;
    absl::flat_hash_set<std::string> m_queued;
    std::shared_ptr<EntryList> m_found;
    // Views into m_found, whose entries never move.
    LineTable m_foundIndex;
    std::shared_ptr<EntryList> m_processed;
    FilterCounters m_counters;
    std::vector<std::string> m_unreadable;
    // Kept from file to file for their buffers.
    BlockLineReader m_reader;
    KeyedLines m_keyed;
    LineKeys m_keys;
    bool m_mapFiles = false;
    bool m_readingMapped = false; // the lines offered lie in a mapping m_found keeps
};

} // namespace kel
