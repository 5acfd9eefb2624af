// SPDX-License-Identifier: GPL-3.0-or-later
// The known top-level domains box: what it filters, where it is kept and
// that a search locks it.
#include "FixtureSlot.h"
#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;
using kel::test::runToEnd;

namespace {

// Copies the results into a vector, so QCOMPARE can compare them with a literal list and print
// both sides on a mismatch.
std::vector<std::string> results(MainWindow& form) {
    const IndexedList& list = form.session().state().results;
    return {list.begin(), list.end()};
}

// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class KnownTopLevelDomainsBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void theBoxDropsAddressesWithUnknownTopLevelDomains();
    void theBoxIsRememberedOutsideTheSettingsFile();
    void aSearchLocksTheBox();

private:
    MainWindow& form() { return m_fixture->form(); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

void KnownTopLevelDomainsBoxTest::theBoxDropsAddressesWithUnknownTopLevelDomains() {
    // The line holds one address with a real domain and two address-shaped strings, an image name
    // and a package version, whose endings are not known top-level domains.
    const QString file = m_fixture->write(
        QStringLiteral("page.txt"), "mail kept@example.com, <img src=logo@2x.png> pnpm@7.x\r\n");
    QCheckBox* box = form().knownTopLevelDomainsBox();
    QVERIFY(!box->isChecked());

    form().session().state().queue = {file.toStdString()};
    QVERIFY(runToEnd(form()));
    // With the box off nothing is filtered: all three strings are results and the filtered count
    // is 0.
    QCOMPARE(results(form()),
             (std::vector<std::string>{"kept@example.com", "logo@2x.png", "pnpm@7.x"}));
    QCOMPARE(form().counterLabel(MainWindow::Counter::FilteredOut)->text(), QStringLiteral("0"));

    box->click();
    QVERIFY(box->isChecked());
    form().session().state().queue = {file.toStdString()};
    m_fixture->dialogs.willAnswer(MessageAnswer::Ok); // earlier results may go
    QVERIFY(runToEnd(form()));
    QCOMPARE(results(form()), std::vector<std::string>{"kept@example.com"});
    QCOMPARE(form().counterLabel(MainWindow::Counter::FilteredOut)->text(), QStringLiteral("2"));
}

void KnownTopLevelDomainsBoxTest::theBoxIsRememberedOutsideTheSettingsFile() {
    form().session().state().results.append("jo@cd.zz");
    QVERIFY(form().saveState().ok);
    // A snapshot of the settings file with the box off, to compare against after the box is turned
    // on.
    const QByteArray settingsOff = readAll(m_fixture->settingsPath());
    QVERIFY(!settingsOff.isEmpty());

    form().knownTopLevelDomainsBox()->click();
    QVERIFY(form().saveState().ok);
    // The settings file must stay byte for byte the same; the box's state must show up in the
    // preferences file instead.
    QCOMPARE(readAll(m_fixture->settingsPath()), settingsOff);
    const QString preferences = m_fixture->path(QStringLiteral("config/Kelvane/Kelvane.conf"));
    QVERIFY(readAll(preferences).contains("KnownTopLevelDomains=true"));

    // Closing and reopening the window shows that the state is read back, both when the box is on
    // and when it is off.
    m_fixture->close();
    QVERIFY(m_fixture->open().knownTopLevelDomainsBox()->isChecked());
    form().knownTopLevelDomainsBox()->click();
    m_fixture->close();
    QVERIFY(!m_fixture->open().knownTopLevelDomainsBox()->isChecked());
}

void KnownTopLevelDomainsBoxTest::aSearchLocksTheBox() {
    QByteArray text;
    // 60 files of 2000 lines each, spread over four subfolders by i % 4, make a search that is
    // still running right after Start.
    for (int l = 0; l < 2000; ++l)
        text += "n" + QByteArray::number(l) + "@d.zz\r\n";
    for (int i = 0; i < 60; ++i)
        m_fixture->write(QStringLiteral("tree/%1/f%2.txt").arg(i % 4).arg(i), text);
    // The trailing slash queues the whole folder tree.
    form().session().state().queue = {
        (m_fixture->path(QStringLiteral("tree")) + QLatin1Char('/')).toStdString()};
    QCheckBox* box = form().knownTopLevelDomainsBox();
    form().runCommand(ToolbarCommand::Start);
    // Checking isRunning first proves that the box is tested during the search and not after it.
    QVERIFY(form().isRunning());
    QVERIFY(!box->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !form().isBusy(); }, 30000));
    QVERIFY(box->isEnabled());
}

QTEST_MAIN(KnownTopLevelDomainsBoxTest)
#include "KnownTopLevelDomainsBoxTest.moc"
