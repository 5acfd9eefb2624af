// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test: searches a folder of sample files with Kelvane's window and
// saves a picture of the window, its filter panel, the splash, and the
// message boxes and file dialogs its commands open, to look at.
// Usage: mailscan_shots [--german] OUTPUT-FOLDER [SAMPLES-FOLDER]
#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "ModalShot.h"
#include "SplashWindow.h"
#include "desktop/Translations.h"
#include "dialogs/QtDialogHost.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

void writeSamples(const QString& folder) {
    const char* const names[] = {"Offers/spring.html", "Offers/summer.txt", "Team/contacts.txt",
                                 "Team/minutes.eml", "Archive/2003/list.xml"};
    const char* const people[] = {"anna", "ben", "clara", "david", "eva", "frank", "greta"};
    const char* const domains[] = {"example.com", "example.org", "mail.example"};
    int n = 0;
    for (const char* name : names) {
        const QString path = folder + u'/' + QString::fromLatin1(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        for (int i = 0; i < 6; ++i, ++n)
            file.write(QByteArray("Write to ") + people[n % 7] + QByteArray::number(n % 5) + "@" +
                       domains[n % 3] + " for details.\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    // removeAll returns how many copies it removed, so --german may appear anywhere. The remaining
    // arguments are the folders, in order.
    const bool german = args.removeAll(QStringLiteral("--german")) > 0;
    if (german)
        installTranslations(QApplication::applicationDirPath() + u'/',
                            QLocale(QLocale::German, QLocale::Germany));
    // Without an output folder, the pictures go to the current folder.
    const QString out = args.value(0, QStringLiteral("."));
    // German pictures get a -de suffix, so both languages can share one output folder.
    const QString suffix = german ? QStringLiteral("-de.png") : QStringLiteral(".png");
    const auto shot = [&](const QString& name) {
        return out + u'/' + name + suffix;
    };

    QTemporaryDir dir;
    // Where the sample files go, for paths that read well in the pictures.
    const QString samples = args.value(1, dir.filePath(QStringLiteral("Documents")));
    writeSamples(samples);
    QtDialogHost dialogs(QStringLiteral("Kelvane"));
    MainWindowServices services;
    services.dialogs = &dialogs;
    // The settings path also lies in the temporary directory.
    services.settingsPath = dir.filePath(QStringLiteral("config/mxpl.dll"));
    services.programFolder = dir.path() + u'/';
    services.threads = 2;
    MainWindow window(services);
    window.move(40, 40);
    window.show();
    window.queuePaths({samples.toStdString() + '/'});
    // If the search is still busy after the wait, no pictures are taken and the exit code is 1.
    if (!runToEnd(window))
        return 1;
    window.runCommand(ToolbarCommand::InternetTempFiles);
    bool ok = shootWindow(window, shot(QStringLiteral("mailscan")));

    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("filtersTab")), Qt::LeftButton, {},
                      QPoint(4, 4));
    // Each shot runs before "&& ok", so one failed shot does not skip the later ones, while ok
    // still records any failure.
    ok = shootWindow(window, shot(QStringLiteral("mailscan-filters"))) && ok;

    auto* menu = window.findChild<QMenu*>(QStringLiteral("resultsMenu"));
    // The popup point is given in window coordinates and mapped to the screen.
    menu->popup(window.mapToGlobal(QPoint(120, 440)));
    ok = shootWindow(*menu, shot(QStringLiteral("mailscan-results-menu"))) && ok;
    menu->close();

    // Each of these commands opens a modal question box or file dialog. shootModal receives the
    // command as a callback, together with the picture name.
    ok = shootModal(shot(QStringLiteral("mailscan-question")),
                    [&] { window.runCommand(ToolbarCommand::Clear); }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("mailscan-save")),
                    [&] { window.runCommand(ToolbarCommand::Export); }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("mailscan-folder")),
                    [&] { window.runCommand(ToolbarCommand::AddFolder); }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("mailscan-open")),
                    [&] { window.runCommand(ToolbarCommand::AddFiles); }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("mailscan-message")),
                    [&] {
                        // Shows the message the window uses when there is nothing to export,
                        // translated in the kel::MainWindow context.
                        dialogs.inform(QCoreApplication::translate("kel::MainWindow",
                                                                   "No Exportable Email Address."));
                    }) &&
         ok;

    SplashWindow splash;
    splash.show();
    splash.setProgressText(
        QCoreApplication::translate("kel::Startup", "Loading the saved search ..."));
    ok = shootWindow(splash, shot(QStringLiteral("mailscan-splash"))) && ok;
    // The exit code is 0 only if every shootWindow and shootModal call returned true.
    return ok ? 0 : 1;
}
