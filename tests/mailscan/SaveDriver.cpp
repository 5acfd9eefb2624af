// SPDX-License-Identifier: GPL-3.0-or-later
// Kelvane's main window, offscreen, for the tests that kill it while it
// saves its settings at quit: takes SETTINGS, queues PATH, and quits as the
// user does, answering OK, which writes the settings on a thread.
// Arguments: SETTINGS PROGRAM_FOLDER PATH. Exit 0 once saved, 1 when a step
// failed, 2 on wrong arguments.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    kel::ScriptedDialogHost dialogs(QStringLiteral("Kelvane"));
    kel::test::FakeFetcher fetcher;
    kel::MainWindowServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = [](const QUrl&) {
        return true;
    };
    services.settingsPath = args[1];
    services.programFolder = args[2];
    services.threads = 1;
    kel::MainWindow window(services);
    window.show();
    window.queuePaths({QFile::encodeName(args[3]).toStdString()});
    QSignalSpy saved(&window, &kel::MainWindow::quitConfirmed);
    dialogs.willAnswer(kel::MessageAnswer::Ok);
    if (!window.confirmQuit() || !(saved.count() == 1 || saved.wait(60000)))
        return 1;
    return 0;
}
