// SPDX-License-Identifier: GPL-3.0-or-later
// Kelsieve's filter window, offscreen, for the tests that kill it while it
// saves: filters LIST, saves what it found to TARGET with SAVE and ends.
// Exit 0 once saved, 1 when a step failed, 2 on wrong arguments.
#include "ListSaver.h"
#include "SiftFixture.h"

#include <QApplication>
#include <QSignalSpy>

using kel::test::SiftFixture;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    SiftFixture sift;
    kel::FilterWindow& form = sift.filterWindow();
    if (!SiftFixture::showAndWait(form))
        return 1;
    sift.dialogs.willChooseFiles({args[1]});
    SiftFixture::click(form, QStringLiteral("addFilesButton"));
    QSignalSpy ended(&form, &kel::FilterWindow::runEnded);
    SiftFixture::click(form, QStringLiteral("startButton"));
    if (!ended.wait(60000))
        return 1;
    sift.dialogs.willChooseFile(args[2]);
    QSignalSpy saved(&form.saver(), &kel::ListSaver::saved);
    SiftFixture::click(form, QStringLiteral("saveButton"));
    if (!saved.wait(60000))
        return 1;
    return saved.first().at(1).toBool() ? 0 : 1;
}
