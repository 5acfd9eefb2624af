// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar: faces and their mouse rules, hints, the underline target,
// the keyboard, and the commands that need no search.
#include "FixtureSlot.h"
#include "MainWindowFixture.h"
#include "MenuUnderline.h"
#include "ToolbarButton.h"

#include <QKeySequence>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace kel;
using kel::test::FixtureSlot;
using kel::test::MainWindowFixture;

namespace {

// Pointer events delivered straight to a control, as the window system would.
void moveOver(QWidget* widget, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, pos, QPointF(), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Each test function runs against a freshly made main window, held in m_fixture and reached
// through form().
class ToolbarTest : public QObject {
    Q_OBJECT

private slots:
    // init() and cleanup() run around every test function, so no test sees the hover, focus or
    // status text that an earlier one left behind; drop() also fails the test if a dialog came up
    // that nobody scripted.
    void init() { m_fixture.make(); }
    void cleanup() { m_fixture.drop(); }

    void hoverWritesTheHintOrMovesTheUnderline_data();
    void hoverWritesTheHintOrMovesTheUnderline();
    void facesFollowThePointer();
    void bothEdgesCountAsInside();
    void pressingAndLeavingRunsNothing();
    void keyboardRunsTheFocusedCommand();
    void everyCommandHasItsOwnShortcutInItsTooltip();
    void shortcutsRunTheirCommandFromAnyControl();
    void everyButtonHasItsCaptionAsAccessibleName();
    void searchShowsTheTaglineWithTheFullwidthSeparator();
    void vendorLinksOpenOnlyWebAndMailAddresses_data();
    void vendorLinksOpenOnlyWebAndMailAddresses();
    void helpOpensThePageOfThePrefixOrBesideTheProgram_data();
    void helpOpensThePageOfThePrefixOrBesideTheProgram();
    void helpNowhereTellsWhereItWasLookedFor();

private:
    // Works only between init() and cleanup(), while the slot holds a fixture.
    MainWindow& form() { return m_fixture->form(); }
    FixtureSlot<MainWindowFixture> m_fixture;
};

// Three columns: the command whose button is hovered, the status text expected afterwards and the
// menu underline target expected afterwards. The hint rows write their own text and expect 2685,
// the same target the Close row expects while it changes nothing.
void ToolbarTest::hoverWritesTheHintOrMovesTheUnderline_data() {
    QTest::addColumn<ToolbarCommand>("command");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("target");
    // The text the status line starts with. Rows that must not write a hint expect it unchanged.
    const QString initial =
        QStringLiteral("Kelvane - Extract all email addresses from Internet Temporary Files.");
    QTest::newRow("START") << ToolbarCommand::Start
                           << QStringLiteral("Start searching with keywords...") << 2685;
    QTest::newRow("EXPORT") << ToolbarCommand::Export << QStringLiteral("Export the result...")
                            << 2685;
    QTest::newRow("CLEAR") << ToolbarCommand::Clear << QStringLiteral("Clear all results.") << 2685;
    QTest::newRow("import list") << ToolbarCommand::ImportFileList
                                 << QStringLiteral("Import file list from txt files.") << 2685;
    QTest::newRow("sort") << ToolbarCommand::SortResults
                          << QStringLiteral("Arrange emails in alphabetical order.") << 2685;
    QTest::newRow("internet files")
        << ToolbarCommand::InternetTempFiles
        << QStringLiteral("Add Internet Temporary Files into the queue.") << 2685;
    // HELP, QUIT and CONTACT US leave the status alone and move the underline to a target of their
    // own.
    QTest::newRow("HELP keeps the status") << ToolbarCommand::Help << initial << 7860;
    QTest::newRow("QUIT keeps the status") << ToolbarCommand::Quit << initial << 10230;
    QTest::newRow("CONTACT US") << ToolbarCommand::ContactUs << initial << 4560;
    // The close mark neither writes a hint nor moves the underline.
    QTest::newRow("close mark does neither") << ToolbarCommand::Close << initial << 2685;
}

void ToolbarTest::hoverWritesTheHintOrMovesTheUnderline() {
    QFETCH(ToolbarCommand, command);
    QFETCH(QString, status);
    QFETCH(int, target);
    ToolbarButton* button = form().toolbarButton(command);
    // (3, 3) lies inside every toolbar button, so the move counts as hovering it.
    moveOver(button, QPointF(3, 3));
    QCOMPARE(form().statusLine()->text(), status);
    QCOMPARE(form().menuUnderline().target(), target);
    // The hint stays after the pointer has gone.
    leave(button);
    // A move over a part of the window that is not a button must not reset the status, so the text
    // written on hover is still expected.
    moveOver(&form(), QPointF(420, 296)); // plain background
    QCOMPARE(form().statusLine()->text(), status);
}

// Faces follow the pointer. A move onto a button makes it Hot. Another move at the same point
// keeps it Hot. Leaving it sets Normal again, and a press over a Hot button makes it Pressed.
void ToolbarTest::facesFollowThePointer() {
    ToolbarButton* start = form().toolbarButton(ToolbarCommand::Start);
    ToolbarButton* clear = form().toolbarButton(ToolbarCommand::Clear);
    moveOver(start, QPointF(5, 5));
    QCOMPARE(start->face(), Face::Hot);
    // A repeated move at the same point must not toggle the face or reset it.
    moveOver(start, QPointF(5, 5));
    QCOMPARE(start->face(), Face::Hot);
    // The window system sends Leave to the old control before any move reaches the new one, so the
    // test keeps that order.
    leave(start); // on to CLEAR
    moveOver(clear, QPointF(5, 5));
    QCOMPARE(start->face(), Face::Normal);
    QCOMPARE(clear->face(), Face::Hot);
    // The press goes to CLEAR, which is Hot at this point, so the face becomes Pressed.
    QTest::mousePress(clear, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clear->face(), Face::Pressed);
}

// The hit test includes the right and bottom edges. For a button 80 pixels wide, x = 80 still
// counts as inside and x = 81 does not. y = -1 is just above the top edge.
void ToolbarTest::bothEdgesCountAsInside() {
    ToolbarButton* start = form().toolbarButton(ToolbarCommand::Start);
    const QSize size = start->size();
    moveOver(start, QPointF(size.width(), size.height()));
    QCOMPARE(start->face(), Face::Hot);
    // The same point with the left button held turns the face to Pressed.
    moveOver(start, QPointF(size.width(), size.height()), Qt::LeftButton);
    QCOMPARE(start->face(), Face::Pressed);
    // One pixel past the right edge gives Normal, even though the point is still level with the
    // bottom edge.
    moveOver(start, QPointF(size.width() + 1, size.height()));
    QCOMPARE(start->face(), Face::Normal);
    moveOver(start, QPointF(0, -1));
    QCOMPARE(start->face(), Face::Normal);
}

// A press followed by a drag off the button and a release off it must not emit clicked. A full
// click inside the button afterwards emits it exactly once.
void ToolbarTest::pressingAndLeavingRunsNothing() {
    ToolbarButton* search = form().toolbarButton(ToolbarCommand::ShowTagline);
    QSignalSpy clicks(search, &ToolbarButton::clicked);
    QTest::mousePress(search, Qt::LeftButton, {}, QPoint(5, 5));
    moveOver(search, QPointF(-20, 40), Qt::LeftButton); // still sent to the pressed button
    // While the button is held but the pointer is outside, the face drops to Normal rather than
    // staying Pressed.
    QCOMPARE(search->face(), Face::Normal);
    QTest::mouseRelease(search, Qt::LeftButton, {}, QPoint(-20, 40));
    QCOMPARE(search->face(), Face::Normal);
    // The release happened outside, so no click counts.
    QCOMPARE(clicks.count(), 0);
    // The spy keeps counting, so 1 here means the complete click inside the button is the only
    // one.
    QTest::mouseClick(search, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
}

// Both Space and Return run the focused button's command. ShowTagline is used because its result
// shows up in the status line.
void ToolbarTest::keyboardRunsTheFocusedCommand() {
    ToolbarButton* search = form().toolbarButton(ToolbarCommand::ShowTagline);
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Space);
    QCOMPARE(form().statusLine()->text(), MainWindow::tagline());
    // The status is cleared between the keys, so the second check cannot pass on the text that
    // Space left behind.
    form().statusLine()->clear();
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(form().statusLine()->text(), MainWindow::tagline());
    // StrongFocus lets the button take focus by both Tab and click.
    QCOMPARE(search->focusPolicy(), Qt::StrongFocus);
}

// Each toolbar entry must have a shortcut. Its native text must be non-empty and unused by any
// other entry, and the button's tooltip must end with it in parentheses, as in "... (F1)".
void ToolbarTest::everyCommandHasItsOwnShortcutInItsTooltip() {
    QSet<QString> seen;
    for (const ToolbarEntry& info : toolbarEntries()) {
        // NativeText is the platform's display form, which is the form the tooltip is expected to
        // show.
        const QString key = MainWindow::shortcut(info.command).toString(QKeySequence::NativeText);
        QVERIFY2(!key.isEmpty(), qPrintable(info.caption));
        // The set catches two commands bound to the same key; the failure message names the key.
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.insert(key);
        const QString tip = form().toolbarButton(info.command)->toolTip();
        QVERIFY2(tip.endsWith(QStringLiteral(" (%1)").arg(key)), qPrintable(tip));
    }
    // F1 is checked explicitly for Help, beyond the uniqueness test above.
    QCOMPARE(MainWindow::shortcut(ToolbarCommand::Help), QKeySequence(Qt::Key_F1));
}

// Shortcuts act from whichever control has focus: F1 from a toolbar button, Ctrl+O from the queue
// view and Ctrl+Shift+K from the results view.
void ToolbarTest::shortcutsRunTheirCommandFromAnyControl() {
    // A help page beside the program gives F1 something to open; m_fixture->opened records each
    // URL handed out to be opened.
    m_fixture->write(QStringLiteral("program/help.html"), "<html></html>");
    ToolbarButton* start = form().toolbarButton(ToolbarCommand::Start);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_F1);
    QCOMPARE(m_fixture->opened.size(), std::size_t(1));

    // The file dialog is scripted to be cancelled, so it counts as expected in cleanup and the
    // test only checks that Ctrl+O opened one.
    m_fixture->dialogs.willCancelFileDialog();
    QTest::keyClick(form().queueView(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_fixture->dialogs.fileDialogs().size(), 1);

    // The tagline appearing in the status shows that Ctrl+Shift+K ran ShowTagline.
    QTest::keyClick(form().resultsView(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form().statusLine()->text(), MainWindow::tagline());
}

// Each entry's button is looked up by its object name. It must exist, carry the caption as its
// accessible name, and sit at the geometry the entry table gives.
void ToolbarTest::everyButtonHasItsCaptionAsAccessibleName() {
    for (const ToolbarEntry& info : toolbarEntries()) {
        ToolbarButton* button = form().findChild<ToolbarButton*>(info.objectName);
        QVERIFY(button != nullptr);
        QCOMPARE(button->accessibleName(), info.caption);
        QCOMPARE(button->geometry(), info.geometry);
    }
    // One concrete value, so the test cannot pass on a table whose captions are all wrong in the
    // same way.
    QCOMPARE(form().toolbarButton(ToolbarCommand::Start)->accessibleName(),
             QStringLiteral("START"));
}

// runCommand runs the command directly, with no click or key.
void ToolbarTest::searchShowsTheTaglineWithTheFullwidthSeparator() {
    form().runCommand(ToolbarCommand::ShowTagline);
    const QString text = form().statusLine()->text();
    // The separator is QChar(0xFF0D), the fullwidth character the test name refers to. The initial
    // status uses a plain hyphen, so this text differs from it.
    QCOMPARE(text,
             QStringLiteral("Kelvane ") + QChar(0xFF0D) +
                 QStringLiteral(" Extract all email addresses from Internet Temporary Files."));
}

// Columns: the command, the text the fetcher answers, and the URL expected to open, empty for
// none. Only the http, https and mailto rows open anything, and a trailing CR LF is dropped. File
// and javascript URLs, a bare path, no answer and two lines all open nothing.
void ToolbarTest::vendorLinksOpenOnlyWebAndMailAddresses_data() {
    QTest::addColumn<ToolbarCommand>("command");
    QTest::addColumn<QString>("fetched");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https page") << ToolbarCommand::ContactUs
                                << QStringLiteral("https://kelvane.example/contact\r\n")
                                << QStringLiteral("https://kelvane.example/contact");
    QTest::newRow("mail address") << ToolbarCommand::ContactUs
                                  << QStringLiteral("mailto:sales@kelvane.example")
                                  << QStringLiteral("mailto:sales@kelvane.example");
    QTest::newRow("http site") << ToolbarCommand::Website
                               << QStringLiteral("http://kelvane.example/")
                               << QStringLiteral("http://kelvane.example/");
    QTest::newRow("local file refused")
        << ToolbarCommand::Website << QStringLiteral("file:///etc/passwd") << QString();
    QTest::newRow("script refused")
        << ToolbarCommand::Website << QStringLiteral("javascript:alert(1)") << QString();
    QTest::newRow("a program refused")
        << ToolbarCommand::ContactUs << QStringLiteral("/usr/bin/xterm") << QString();
    // A null answer means the fetch gave nothing, so there is nothing to open.
    QTest::newRow("failed fetch") << ToolbarCommand::ContactUs << QString() << QString();
    QTest::newRow("two lines refused")
        << ToolbarCommand::ContactUs << QStringLiteral("https://a.example/\nhttps://b.example/")
        << QString();
}

void ToolbarTest::vendorLinksOpenOnlyWebAndMailAddresses() {
    QFETCH(ToolbarCommand, command);
    QFETCH(QString, fetched);
    QFETCH(QString, opened);
    // The scripted answer is what the command receives from its single request.
    m_fixture->fetcher.answer = fetched;
    form().runCommand(command);
    QCOMPARE(m_fixture->fetcher.requested.size(), std::size_t(1));
    // The request goes to the vendor's host whatever the answer turns out to be.
    QCOMPARE(m_fixture->fetcher.requested[0].host(), QStringLiteral("kelvane.example"));
    // An empty expected URL means nothing at all may be opened.
    if (opened.isEmpty()) {
        QVERIFY(m_fixture->opened.empty());
    } else {
        QCOMPARE(m_fixture->opened.size(), std::size_t(1));
        QCOMPARE(m_fixture->opened[0].toString(), opened);
    }
}

// Columns: the pages to create under the fixture and the page expected to open. When both exist,
// the copy under share/ wins over the one beside the program.
void ToolbarTest::helpOpensThePageOfThePrefixOrBesideTheProgram_data() {
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("opened");
    // The program lies in <fixture>/program/, as PREFIX/bin/ after an install.
    const QString prefixed = QStringLiteral("share/kelvane/help.html");
    const QString beside = QStringLiteral("program/help.html");
    QTest::newRow("installed to a prefix") << QStringList{prefixed} << prefixed;
    QTest::newRow("build tree") << QStringList{beside} << beside;
    QTest::newRow("the prefix's first") << QStringList{prefixed, beside} << prefixed;
}

void ToolbarTest::helpOpensThePageOfThePrefixOrBesideTheProgram() {
    QFETCH(QStringList, pages);
    QFETCH(QString, opened);
    for (const QString& page : pages)
        m_fixture->write(page, "<html></html>");
    // Help is run directly, and exactly one page must open, as a file URL of the page's absolute
    // fixture path.
    form().runCommand(ToolbarCommand::Help);
    QCOMPARE(m_fixture->opened.size(), std::size_t(1));
    QCOMPARE(m_fixture->opened[0], QUrl::fromLocalFile(m_fixture->path(opened)));
    // A page that is found gives no message box.
    QVERIFY(m_fixture->dialogs.messages().isEmpty());
}

// With neither page present, nothing opens and a single message names both places that were
// searched.
void ToolbarTest::helpNowhereTellsWhereItWasLookedFor() {
    // No copy installed on this machine may stand in.
    qputenv("XDG_DATA_HOME", m_fixture->path(QStringLiteral("data")).toUtf8());
    // Both XDG variables point into the fixture's empty data folder, so the standard data-path
    // lookup finds no copy outside the fixture.
    qputenv("XDG_DATA_DIRS", m_fixture->path(QStringLiteral("data")).toUtf8());
    form().runCommand(ToolbarCommand::Help);
    // Both are unset right after the command and before any check, because a failing QVERIFY
    // returns early and would otherwise leave them set for later tests.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    QVERIFY(m_fixture->opened.empty());
    // Exactly one message must come up, with no second or follow-up dialog.
    QCOMPARE(m_fixture->dialogs.messages().size(), 1);
    const QString text = m_fixture->dialogs.messages().at(0).text;
    QVERIFY2(text.startsWith(QStringLiteral("The help page could not be found.")),
             qPrintable(text));
    QVERIFY2(text.contains(m_fixture->path(QStringLiteral("share/kelvane/help.html"))),
             qPrintable(text));
    QVERIFY2(text.contains(m_fixture->programFolder() + QStringLiteral("help.html")),
             qPrintable(text));
}

// Creates the application object that the widgets need and runs every private slot, with init()
// and cleanup() around each.
QTEST_MAIN(ToolbarTest)
#include "ToolbarTest.moc"
