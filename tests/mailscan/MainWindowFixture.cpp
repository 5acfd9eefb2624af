// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "dialogs/PathText.h"
#include "files/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace kel::test {

// The program folder is created before the first window is built.
MainWindowFixture::MainWindowFixture() {
    QDir().mkpath(programFolder());
    open();
}

MainWindow& MainWindowFixture::open() {
    // The old window is destroyed before the new one is built, so only one window holds the
    // settings at a time.
    m_form.reset();
    MainWindowServices services;
    services.dialogs = &dialogs;
    services.fetcher = &fetcher;
    services.openUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    services.settingsPath = settingsPath();
    services.programFolder = programFolder();
    services.threads = 2;
    // These hooks are copied into the services when the window is built, so later changes take
    // effect only at the next open().
    services.cacheLister = cacheLister;
    services.checkpointEvery = checkpointEvery;
    services.afterRead = afterRead;
    m_form = std::make_unique<MainWindow>(services);
    m_form->show(); // pointer events reach only shown windows
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("the main window was not exposed");
    return *m_form;
}

bool MainWindowFixture::quit() {
    // The spy is attached before confirmQuit, so a signal sent at once is counted; otherwise it
    // waits up to 30 seconds.
    QSignalSpy saved(m_form.get(), &MainWindow::quitConfirmed);
    // The quit question is answered with Ok in advance.
    dialogs.willAnswer(MessageAnswer::Ok);
    return m_form->confirmQuit() && (saved.count() == 1 || saved.wait(30000));
}

MainWindow& MainWindowFixture::openWith(const SearchState& state) {
    m_form.reset();
    // The state is written to the settings file before the new window reads it.
    SettingsFile::save(pathBytes(settingsPath()), state);
    return open();
}

QString MainWindowFixture::write(const QString& relative, const QByteArray& bytes) const {
    const QString file = path(relative);
    // Missing parent folders are created, an existing file is truncated, and the full path is
    // returned.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return file;
}

// Returns false if the window is still busy after 30 seconds.
bool runToEnd(MainWindow& form, ToolbarCommand command) {
    form.runCommand(command);
    return QTest::qWaitFor([&] { return !form.isBusy(); }, 30000);
}

} // namespace kel::test
