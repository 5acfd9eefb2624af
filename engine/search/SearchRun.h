#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "search/SearchSession.h"

namespace kel {

struct RunParams {
    unsigned threads = 0; // 0: one per core
    std::chrono::milliseconds reportEvery{100};
};

// Works a started search to its end on worker threads. Entries near the
// head of the queue are read and scanned ahead; their outcomes are applied
// strictly in queue order, so every list and counter ends exactly as in
// the one-entry-at-a-time run.
class SearchRun {
public:
    using Progress = std::function<void(const SearchSession&)>;

    SearchRun(SearchSession& session, RunParams params);

    // Returns when the queue is empty or after the entry being applied when
    // stop is set; the run has ended either way. progress is called on
    // this thread, between entries, at most once per reportEvery.
    void run(const std::atomic<bool>& stop, const Progress& progress = {});

private:
    SearchSession& m_session;
    RunParams m_params;
};

} // namespace kel
