// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "InstanceChannel.h"
#include "InstanceLock.h"
#include "MainWindow.h"
#include "SplashWindow.h"
#include "StartupDesktop.h"
#include "desktop/HelpPage.h"
#include "desktop/Translations.h"
#include "desktop/WindowArguments.h"
#include "dialogs/PathText.h"
#include "dialogs/QtDialogHost.h"
#include "files/SettingsFile.h"
#include "text/VectorState.h"
#include "weblinks/NetworkTextFetcher.h"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <thread>

namespace kel {

namespace {
// After this many milliseconds with no window, the splash shows the loading note, a second before
// its own timeout does the same.
constexpr int kProgressAfterMs = 1000;
constexpr WindowUsage kUsage{
    "mailscan", "Kelvane", "[FOLDER|FILE]...",
    "Starts Kelvane, or brings the running one forward. Each FOLDER is queued as ADD A\n"
    "DIRECTORY queues it, each FILE as ADD SINGLE FILES does."};
} // namespace

// A code of zero or more ends the program with that code; a negative code means go on and open a
// window.
int runKelvane(int argc, char** argv) {
    // --help and --version need no display; Qt's own options are known only
    // to the application object, so paths are read after it.
    if (const int code = answerWithoutWindow(parseWindowArguments(argc, argv, {}), kUsage);
        code >= 0)
        return code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kelvane.kelvane"));
    installTranslations(QApplication::applicationDirPath() + QLatin1Char('/'));
    QtDialogHost dialogs(QStringLiteral("Kelvane"));
    const WindowArguments arguments = parseWindowArguments(argc, argv, workingFolder());
    // The second pass sees the arguments after QApplication has removed its own options, so paths
    // are read from what is left.
    if (const int code = answerWithoutWindow(arguments, kUsage); code >= 0)
        return code;

    // The lock decides which copy runs. The channel's socket is placed beside the lock's file, but
    // only the copy that owns the lock listens on it, from wireDesktop on.
    InstanceLock lock(QStringLiteral("kelvane"));
    InstanceChannel channel(InstanceChannel::socketBeside(lock.path()));
    // A second copy hands its paths to the running one and returns 0. The user is told only when
    // the hand-over fails.
    if (!lock.acquire()) {
        if (!InstanceChannel::handOver(InstanceChannel::socketBeside(lock.path()), arguments.paths))
            dialogs.inform(QCoreApplication::translate("kel::Startup", "Kelvane is running ..."));
        return 0;
    }

    NetworkTextFetcher fetcher;
    MainWindowServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = desktopUrlOpener();
    services.cacheLister = listCachedFiles;
    services.settingsPath = pathText(SettingsFile::defaultPath());
    services.programFolder = QApplication::applicationDirPath() + QLatin1Char('/');
    services.helpPage = findHelpPage(services.programFolder);

    // The splash shows at once; the saved search loads meanwhile, and the
    // window appears when both the splash's time is up and the state is in.
    auto* splash = new SplashWindow;
    // Holding the splash keeps its two-second timer from closing it before the window exists;
    // showWhenReady releases it.
    splash->hold();
    splash->show();
    std::unique_ptr<MainWindow> window;
    bool timedOut = false;
    // Called from both the timeout and the load, and acts only on the second of the two, so their
    // order does not matter. It captures locals of this function, which stay alive until exec
    // returns.
    const auto showWhenReady = [&] {
        if (timedOut && window) {
            splash->release();
            window->show();
        }
    };
    // If the load is not done by the timeout, the note is shown; otherwise the window appears at
    // once.
    QObject::connect(splash, &SplashWindow::timedOut, &app, [&] {
        timedOut = true;
        if (!window)
            splash->setProgressText(
                QCoreApplication::translate("kel::Startup", "Loading the saved search ..."));
        showWhenReady();
    });
    // Shows the note after one second if the load is still going, earlier than the two-second
    // timeout would.
    QTimer::singleShot(kProgressAfterMs, splash, [&] {
        if (!window)
            splash->setProgressText(
                QCoreApplication::translate("kel::Startup", "Loading the saved search ..."));
    });
    // Shared, so the loader thread and the queued call each hold the result whatever order they
    // end in.
    auto loaded = std::make_shared<LoadedSettings>();
    // The load runs off the GUI thread so the splash keeps painting. The window itself is built in
    // the queued call on the GUI thread, where widgets must be made.
    std::thread loader([&app, &services, &window, &showWhenReady, &arguments, &channel, loaded] {
        clearUpperVectorState();
        loaded->state = SettingsFile::load(pathBytes(services.settingsPath),
                                           pathBytes(services.programFolder), &loaded->status);
        QMetaObject::invokeMethod(
            &app,
            [&, loaded] {
                services.loaded = loaded;
                window = std::make_unique<MainWindow>(services);
                // The quit is queued, so the window's own handler returns before the event loop
                // stops.
                QObject::connect(window.get(), &MainWindow::quitConfirmed, &app,
                                 &QApplication::quit, Qt::QueuedConnection);
                // Paths given on this start's command line are queued once the window exists.
                window->queuePaths(arguments.paths);
                wireDesktop(*window, channel, app);
                showWhenReady();
            },
            Qt::QueuedConnection);
    });
    const int code = QApplication::exec();
    // If the event loop ends before the load, this waits for the load to finish; the queued call
    // it posts then never runs.
    loader.join();
    return code;
}

} // namespace kel
