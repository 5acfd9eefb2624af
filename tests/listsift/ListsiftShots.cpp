// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test: fills Kelsieve's windows with sample lists and saves a picture
// of each, and of the message boxes and file dialogs they open, to look at.
// Usage: listsift_shots [--dark] [--german] OUTPUT-FOLDER [SAMPLES-FOLDER]
#include "AboutWindow.h"
#include "LabelContrast.h"
#include "LinksWindow.h"
#include "ModalShot.h"
#include "SiftFixture.h"
#include "desktop/Translations.h"
#include "dialogs/QtDialogHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kel;
using namespace kel::test;

namespace {

QByteArray sampleList(int first, int count, int step) {
    static const char* const kDomains[] = {"example.com", "example.org", "mail.example",
                                           "list.example.net"};
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const int n = first + i * step;
        bytes += "member" + QByteArray::number(n) + "@" + kDomains[n % 4] + "\r\n";
        if (i % 9 == 4)
            bytes += "member" + QByteArray::number(n) + "@" + kDomains[n % 4] + "\r\n";
        if (i % 13 == 7)
            bytes += "-- no address on this line --\r\n";
    }
    return bytes;
}

// Activates the window and lets the event loop run for 200 ms before grabbing, so the picture
// shows it drawn as the active window. Returns false when the PNG cannot be written, which main
// turns into exit code 1.
bool save(QWidget& window, const QString& path) {
    window.activateWindow();
    QTest::qWait(200);
    return window.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    // --dark: under Fusion with a dark palette.
    if (args.removeAll(QStringLiteral("--dark")) > 0)
        useDarkTheme();
    // removeAll takes the flag out of args wherever it stands, so args[0] and args[1] are left as
    // the output and samples folders.
    const bool german = args.removeAll(QStringLiteral("--german")) > 0;
    if (german)
        installTranslations(QApplication::applicationDirPath() + u'/',
                            QLocale(QLocale::German, QLocale::Germany));
    // German pictures end in "-de.png", so both languages can be saved side by side in one output
    // folder.
    const QString suffix = german ? QStringLiteral("-de.png") : QStringLiteral(".png");
    const QString out = args.size() > 0 ? args[0] : QStringLiteral(".");
    // Where the sample lists go, for paths that read well in the pictures.
    const QString samples = args.size() > 1 ? args[1] : QString();
    SiftFixture sift;
    // Writes a sample list into the samples folder when one was given and can be created, and
    // otherwise into the fixture's temporary folder. Either way it returns the path that the
    // windows will show.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        if (samples.isEmpty() || !QDir().mkpath(samples))
            return sift.write(name, bytes);
        QFile file(samples + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return sift.write(name, bytes);
        file.write(bytes);
        return file.fileName();
    };

    FilterWindow& filterWindow = sift.filterWindow();
    SiftFixture::showAndWait(filterWindow);
    QStringList files;
    for (const char* name : {"customers.txt", "newsletter.txt", "fair-2003.txt"})
        files.append(write(QString::fromLatin1(name), sampleList(int(files.size()) * 40, 60, 3)));
    // The scripted host hands the first two lists to the file dialog that addFiles opens.
    sift.dialogs.willChooseFiles(files.mid(0, 2));
    filterWindow.addFiles();
    // The spy is made before the run starts so that a fast runEnded is not missed. The outcome of
    // the 10 s wait is not checked, and the picture is taken either way.
    QSignalSpy ended(&filterWindow, &FilterWindow::runEnded);
    filterWindow.startOrStop();
    ended.wait(10000);
    // The third list is added after the run, so the picture shows it still queued beside the
    // results of the first two.
    sift.dialogs.willChooseFiles(files.mid(2));
    filterWindow.addFiles();
    filterWindow.queueView()->setCurrentIndex(filterWindow.queueView()->model()->index(0, 0));
    if (!save(filterWindow, out + QStringLiteral("/listsift-filter") + suffix))
        return 1;

    CompareWindow& compareWindow = sift.compareWindow();
    sift.app().showCompareWindow();
    if (!QTest::qWaitForWindowExposed(&compareWindow))
        return 1;
    compareWindow.fileAEdit()->setText(
        write(QStringLiteral("all-members.txt"), sampleList(0, 200, 1)));
    compareWindow.fileBEdit()->setText(
        write(QStringLiteral("unsubscribed.txt"), sampleList(0, 40, 5)));
    QSignalSpy compared(&compareWindow, &CompareWindow::runEnded);
    compareWindow.startOrStop();
    compared.wait(10000);
    if (!save(compareWindow, out + QStringLiteral("/listsift-compare") + suffix))
        return 1;

    sift.app().showAbout();
    if (!QTest::qWaitForWindowExposed(sift.app().about()))
        return 1;
    if (!save(*sift.app().about(), out + QStringLiteral("/listsift-about") + suffix))
        return 1;
    sift.app().showLinks();
    if (!QTest::qWaitForWindowExposed(sift.app().links()))
        return 1;
    if (!save(*sift.app().links(), out + QStringLiteral("/listsift-links") + suffix))
        return 1;
    sift.app().links()->close();
    sift.app().about()->close();
    compareWindow.hide();

    // The dialogs, as the windows open them over the real dialog host.
    QtDialogHost host(QStringLiteral("Kelsieve"));
    // Only the dialog host is set on these services. Everything else keeps SiftServices' defaults,
    // unlike the fixture's zero report interval and gate hook.
    SiftServices services;
    services.dialogs = &host;
    SiftApp real(std::move(services));
    FilterWindow& filter = *real.filterWindow();
    SiftFixture::showAndWait(filter);
    const auto shot = [&](const QString& name) {
        return out + u'/' + name + suffix;
    };
    // Each result is combined as shootModal(...) && ok, so every shot still runs after an earlier
    // one failed, and any failure still ends in exit code 1.
    bool ok = shootModal(shot(QStringLiteral("listsift-open")), [&] { filter.addFiles(); });
    filter.queueListFiles({files[0].toStdString()});
    QSignalSpy filtered(&filter, &FilterWindow::runEnded);
    // The action starts the run and keeps the event loop turning until runEnded or 10 s have
    // passed, all inside the call that takes the picture.
    ok = shootModal(shot(QStringLiteral("listsift-summary")),
                    [&] {
                        filter.startOrStop();
                        filtered.wait(10000);
                    }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("listsift-save")),
                    [&] { SiftFixture::click(filter, QStringLiteral("saveButton")); }) &&
         ok;
    ok = shootModal(shot(QStringLiteral("listsift-question")),
                    [&] { SiftFixture::click(filter, QStringLiteral("clearButton")); }) &&
         ok;
    real.showCompareWindow();
    SiftFixture::showAndWait(*real.compareWindow());
    // real's compare window has been given no files, and its start button is clicked as it stands.
    ok = shootModal(
             shot(QStringLiteral("listsift-message")),
             [&] { SiftFixture::click(*real.compareWindow(), QStringLiteral("startButton")); }) &&
         ok;
    return ok ? 0 : 1;
}
