// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cache/InternetCache.h"
#include "run/SearchSession.h"
#include "text/IoStatus.h"
#include "weblinks/LinkOpener.h"

#include <QString>
#include <memory>

namespace kel {

class DialogHost;
class TextFetcher;

// A settings file read before the window was made.
struct LoadedSettings {
    SearchState state;
    IoStatus status;
};

// What the main window needs from the world; tests hand in their own.
struct MainWindowServices {
    DialogHost* dialogs = nullptr;
    TextFetcher* fetcher = nullptr;
    UrlOpener openUrl;
    SearchSession::Clock clock;
    SearchSession::CacheLister cacheLister;
    QString settingsPath;  // the settings file
    QString programFolder; // the program's folder, ending in "/"
    QString helpPage;      // help.html; empty: the one in programFolder
    unsigned threads = 0;  // search threads; 0: one per core
    // When set, the window takes this state instead of reading the file.
    std::shared_ptr<LoadedSettings> loaded;
};

} // namespace kel
