// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterWindow.h"
#include "SiftApp.h"
#include "desktop/Translations.h"
#include "desktop/WindowArguments.h"
#include "dialogs/QtDialogHost.h"
#include "weblinks/NetworkTextFetcher.h"

#include <QApplication>

namespace {
constexpr kel::WindowUsage kUsage{
    "listsift", "Kelsieve", "[LIST-FILE]...",
    "Starts Kelsieve; each LIST-FILE is queued as Add Files queues it."};
} // namespace

int main(int argc, char** argv) {
    // --help and --version need no display; paths are read once Qt has
    // taken its own options.
    const kel::WindowArguments early = kel::parseWindowArguments(argc, argv, {});
    // answerWithoutWindow returns an exit code of zero or more when the arguments are already
    // answered, and a negative one when the program should go on to open its window.
    if (const int code = kel::answerWithoutWindow(early, kUsage); code >= 0)
        return code;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelsieve"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kelvane.kelsieve"));
    kel::installTranslations(QApplication::applicationDirPath() + QLatin1Char('/'));
    // QApplication has by now taken its own options out of argc and argv, so this second pass sees
    // only the program's own arguments, with paths resolved against the working folder.
    const kel::WindowArguments arguments =
        kel::parseWindowArguments(argc, argv, kel::workingFolder());
    if (const int code = kel::answerWithoutWindow(arguments, kUsage); code >= 0)
        return code;
    // Quitting is the filter windows' question; hiding one is no reason.
    QApplication::setQuitOnLastWindowClosed(false);

    // dialogs and fetcher are declared before sift, so they are destroyed after it. The services
    // keep only their addresses, which stay valid for as long as sift lives.
    kel::QtDialogHost dialogs(QStringLiteral("Kelsieve"));
    kel::NetworkTextFetcher fetcher;
    kel::SiftServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = kel::desktopUrlOpener();

    kel::SiftApp sift(std::move(services));
    // The queued connection makes quit run from the event loop after quitRequested's emitter has
    // returned, not inside it.
    QObject::connect(&sift, &kel::SiftApp::quitRequested, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    sift.filterWindow()->show();
    // The list files are queued only after the window is shown, each one in the same way that Add
    // Files queues it.
    sift.filterWindow()->queueListFiles(arguments.paths);
    return application.exec();
}
