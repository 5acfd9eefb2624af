#include "Startup.h"

#include <QApplication>

#include "MainWindow.h"
#include "SplashWindow.h"
#include "InstanceChannel.h"
#include "InstanceLock.h"
#include "StartupDesktop.h"
#include "desktop/HelpPage.h"
#include "desktop/WindowArguments.h"
#include "dialogs/QtDialogHost.h"
#include "search/SettingsFile.h"
#include "weblinks/NetworkTextFetcher.h"

namespace kel {

namespace {
constexpr WindowUsage kUsage{
    "mailscan", "Kelvane", "[FOLDER|FILE]...",
    "Starts Kelvane, or brings the running one forward. Each FOLDER is queued as ADD A\n"
    "DIRECTORY queues it, each FILE as ADD SINGLE FILES does."};
} // namespace

int runKelvane(int argc, char** argv) {
    // --help and --version need no display; Qt's own options are known only
    // to the application object, so paths are read after it.
    if (const int code = answerWithoutWindow(parseWindowArguments(argc, argv, {}), kUsage);
        code >= 0)
        return code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
    QtDialogHost dialogs(QStringLiteral("Kelvane"));
    const WindowArguments arguments = parseWindowArguments(argc, argv, workingFolder());
    if (const int code = answerWithoutWindow(arguments, kUsage); code >= 0)
        return code;

    InstanceLock lock(QStringLiteral("kelvane"));
    InstanceChannel channel(InstanceChannel::socketBeside(lock.path()));
    if (!lock.acquire()) {
        if (!InstanceChannel::handOver(InstanceChannel::socketBeside(lock.path()), arguments.paths))
            dialogs.inform(QStringLiteral("Kelvane is running ..."));
        return 0;
    }

    NetworkTextFetcher fetcher;
    MainWindowServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = desktopUrlOpener();
    services.cacheLister = listCachedFiles;
    services.settingsPath = QString::fromStdString(SettingsFile::defaultPath());
    services.programFolder = QApplication::applicationDirPath() + QLatin1Char('/');
    services.helpPage = findHelpPage(services.programFolder);

    auto* splash = new SplashWindow;
    MainWindow form1(services);
    QObject::connect(splash, &SplashWindow::timedOut, &form1, [&form1] { form1.show(); });
    QObject::connect(&form1, &MainWindow::quitConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
    form1.queuePaths(arguments.paths);
    wireDesktop(form1, channel, app);
    splash->show();
    return QApplication::exec();
}

} // namespace kel
