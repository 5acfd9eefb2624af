// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: one running copy only, the splash that cannot be clicked away,
// and the about window.
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "SplashWindow.h"

#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kel;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSecondCopyIsRefused();
    void aLockLeftByACrashedCopyIsTakenOver();
    void theSplashCannotBeClickedAwayAndEndsAfterTwoSeconds();
    void theAboutWindowClosesOnAClickOrByItsTimer();

private:
    // Temporary runtime folder for the lock files of these tests. It is removed when the test
    // object is destroyed.
    QTemporaryDir m_runtime;
};

void StartupTest::initTestCase() {
    // Qt expects the runtime folder to be owner-only (0700), so the permissions are set to that.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void StartupTest::aSecondCopyIsRefused() {
    {
        // first and second live only inside this block. Leaving it destroys them, which must free
        // the name for afterwards.
        InstanceLock first(QStringLiteral("kelvane-test"));
        QVERIFY(first.acquire());
        QVERIFY(first.path().startsWith(m_runtime.path()));
        InstanceLock second(QStringLiteral("kelvane-test"));
        QVERIFY(!second.acquire());
    }
    InstanceLock afterwards(QStringLiteral("kelvane-test"));
    QVERIFY(afterwards.acquire());
}

void StartupTest::aLockLeftByACrashedCopyIsTakenOver() {
    const QString path = m_runtime.filePath(QStringLiteral("kelvane-crashed.lock"));
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // A process id that cannot be running, this host, this application.
    stale.write("2147483646\nkelvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    InstanceLock lock(QStringLiteral("kelvane-crashed"));
    // Taking the lock must succeed despite the file left behind.
    QVERIFY(lock.acquire());
}

void StartupTest::theSplashCannotBeClickedAwayAndEndsAfterTwoSeconds() {
    auto* splash = new SplashWindow;
    QSignalSpy timedOut(splash, &SplashWindow::timedOut);
    QSignalSpy unloaded(splash, &SplashWindow::unloaded);
    splash->show();
    QCOMPARE(splash->size(), QSize(600, 340));
    // The splash is disabled, so the mouse click below cannot close it.
    QVERIFY(!splash->isEnabled());
    QCOMPARE(splash->closeTimer()->interval(), 2000);
    QVERIFY(splash->closeTimer()->isActive());
    QTest::mouseClick(splash, Qt::LeftButton);
    QVERIFY(splash->isVisible());
    QCOMPARE(unloaded.count(), 0);
    // Calls the timer's handler directly instead of waiting two seconds. Each of timedOut and
    // unloaded must then fire exactly once.
    splash->timerElapsed(); // the two seconds have passed
    QCOMPARE(timedOut.count(), 1);
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!splash->isVisible());
}

void StartupTest::theAboutWindowClosesOnAClickOrByItsTimer() {
    test::MainWindowFixture fixture;
    MainWindow& form = fixture.form();
    form.show();
    form.runCommand(ToolbarCommand::About);
    auto* about = form.findChild<SplashWindow*>();
    QVERIFY(about != nullptr);
    // Unlike the splash, the about window is enabled, so a click closes it.
    QVERIFY(about->isEnabled());
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowModality(), Qt::ApplicationModal);
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(form.statusLine()->text(), QStringLiteral("About Kelvane."));
    // QTRY waits until the about window has been deleted, not just hidden.
    QTRY_VERIFY(form.findChild<SplashWindow*>() == nullptr);

    form.statusLine()->clear();
    form.runCommand(ToolbarCommand::About);
    about = form.findChild<SplashWindow*>();
    QVERIFY(about != nullptr);
    // The second about window is closed by its timer instead, which must leave the same status
    // text.
    about->timerElapsed();
    QCOMPARE(form.statusLine()->text(), QStringLiteral("About Kelvane."));
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
