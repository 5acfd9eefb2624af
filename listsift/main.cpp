#include "FilterWindow.h"
#include "SiftApp.h"
#include "dialogs/QtDialogHost.h"
#include "weblinks/NetworkTextFetcher.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelsieve"));
    // Quitting is the filter windows' question; hiding one is no reason.
    QApplication::setQuitOnLastWindowClosed(false);

    kel::QtDialogHost dialogs(QStringLiteral("Kelsieve"));
    kel::NetworkTextFetcher fetcher;
    kel::SiftServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = kel::desktopUrlOpener();

    kel::SiftApp sift(std::move(services));
    QObject::connect(&sift, &kel::SiftApp::quitRequested, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    sift.filterWindow()->show();
    return application.exec();
}
