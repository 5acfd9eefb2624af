#include "Startup.h"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <thread>

#include "MainWindow.h"
#include "SplashWindow.h"
#include "InstanceLock.h"
#include "dialogs/QtDialogHost.h"
#include "search/SettingsFile.h"
#include "weblinks/NetworkTextFetcher.h"

namespace kel {

namespace {
constexpr int kProgressAfterMs = 1000;
} // namespace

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

    // The splash shows at once; the saved search loads meanwhile, and the
    // window appears when both the splash's time is up and the state is in.
    auto* splash = new SplashWindow;
    splash->hold();
    splash->show();
    std::unique_ptr<MainWindow> window;
    bool timedOut = false;
    const auto showWhenReady = [&] {
        if (timedOut && window) {
            splash->release();
            window->show();
        }
    };
    QObject::connect(splash, &SplashWindow::timedOut, &app, [&] {
        timedOut = true;
        if (!window)
            splash->setProgressText(QStringLiteral("Loading the saved search ..."));
        showWhenReady();
    });
    QTimer::singleShot(kProgressAfterMs, splash, [&] {
        if (!window)
            splash->setProgressText(QStringLiteral("Loading the saved search ..."));
    });
    auto loaded = std::make_shared<LoadedSettings>();
    std::thread loader([&app, &services, &window, &showWhenReady, loaded] {
        loaded->state = SettingsFile::load(services.settingsPath.toStdString(),
                                           services.programFolder.toStdString(), &loaded->status);
        QMetaObject::invokeMethod(&app, [&, loaded] {
            services.loaded = loaded;
            window = std::make_unique<MainWindow>(services);
            QObject::connect(window.get(), &MainWindow::quitConfirmed, &app, &QApplication::quit,
                             Qt::QueuedConnection);
            showWhenReady();
        }, Qt::QueuedConnection);
    });
    const int code = QApplication::exec();
    loader.join();
    return code;
}

} // namespace kel
