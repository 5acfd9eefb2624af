#include "Startup.h"

#include <QApplication>

#include "MainWindow.h"
#include "SplashWindow.h"
#include "InstanceLock.h"
#include "dialogs/QtDialogHost.h"
#include "search/SettingsFile.h"
#include "weblinks/NetworkTextFetcher.h"

namespace kel {

int runKelvane(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvane"));
    QtDialogHost dialogs(QStringLiteral("Kelvane"));

    InstanceLock lock(QStringLiteral("kelvane"));
    if (!lock.acquire()) {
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

    auto* splash = new SplashWindow;
    MainWindow form1(services);
    QObject::connect(splash, &SplashWindow::timedOut, &form1, [&form1] { form1.show(); });
    QObject::connect(&form1, &MainWindow::quitConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
    splash->show();
    return QApplication::exec();
}

} // namespace kel
