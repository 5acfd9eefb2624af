// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cache/InternetCache.h"
#include "run/SearchSession.h"
#include "text/IoStatus.h"
#include "weblinks/WindowServices.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace kel {

// A settings file read before the window was made.
struct LoadedSettings {
    SearchState state;
    IoStatus status;
};

// What the main window needs from the world beyond what every window does.
struct MainWindowServices : WindowServices {
    SearchSession::Clock clock;
    SearchSession::CacheLister cacheLister;
    QString settingsPath;
    QString programFolder; // the program's folder, ending in "/"
    QString helpPage;      // help.html as found at start; looked for again when gone
    unsigned threads = 0;  // search threads; 0: one per core
    // How often a long search saves the settings file on the way (see
    // CheckpointSchedule), so that a crash loses at most that much work.
    std::chrono::milliseconds checkpointEvery{30000};
    // Passed on to the reading of every file (see ReadProgress::afterRead).
    std::function<void(const ReadProgress&)> afterRead;
    // When set, the window takes this state instead of reading the file.
    std::shared_ptr<LoadedSettings> loaded;
};

} // namespace kel
