#pragma once

#include <QString>

#include "cache/InternetCache.h"
#include "search/SearchSession.h"
#include "weblinks/LinkOpener.h"

namespace kel {

class DialogHost;
class TextFetcher;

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
};

} // namespace kel
