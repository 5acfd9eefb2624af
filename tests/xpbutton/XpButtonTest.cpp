// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/XpButton.h"

#include "xpbutton/CaptionLabel.h"
#include "xpbutton/PropertyBag.h"
#include "xpbutton/XpFaces.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace kel {
namespace {

// Sources in the same order cornerTargets returns its targets (top-left, top-right, bottom-right,
// bottom-left), so index i pairs each source with its target.
constexpr QRect kCornerSources[] = {{0, 0, 3, 3}, {15, 0, 3, 3}, {15, 18, 3, 3}, {0, 18, 3, 3}};

// The image starts transparent and only DrawChildren is passed, so the background is not filled
// in. Pixels the button leaves unpainted keep alpha 0, which nineSlice looks for. The caption
// label is drawn as a child.
QImage render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// For a 75 x 23 button the corners start at (0,0), (72,0), (72,20) and (0,20).
QList<QRect> cornerTargets(QSize size) {
    const int w = size.width();
    const int h = size.height();
    return {{0, 0, 3, 3}, {w - 3, 0, 3, 3}, {w - 3, h - 3, 3, 3}, {0, h - 3, 3, 3}};
}

// Stretching may round a channel by one.
bool near(QRgb a, QRgb b) {
    // Alpha must match exactly; only the colour channels may be off by one.
    return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
           qAbs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b);
}

// The four 3 x 3 corners of a rendering equal those of the face picture.
bool cornersMatchFace(const QImage& rendered, int face) {
    const QImage picture = xpFacePicture(face);
    const QList<QRect> targets = cornerTargets(rendered.size());
    for (int i = 0; i < 4; ++i) {
        // QImage equality compares every pixel, so the corners must be drawn unscaled for this to
        // hold.
        if (rendered.copy(targets.at(i)) != picture.copy(kCornerSources[i]))
            return false;
    }
    return true;
}

} // namespace

// Each test gets a fresh 300 x 200 window holding one 75 x 23 button at (10,10), made in init and
// deleted in cleanup. The button reads the pointer position from m_pointer rather than the real
// cursor, so hover tests can place it without moving the mouse.
class XpButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newButtonTakesItsNameAndTheWindowsFont();
    void restingFace_data();
    void restingFace();
    void hoverEndsWhenPointerLeaves_data();
    void hoverEndsWhenPointerLeaves();
    void leavingTheWindowEndsHover();
    void moveFaceFollowsButtons_data();
    void moveFaceFollowsButtons();
    void clicks_data();
    void clicks();
    void doubleClickIsOneClick();
    void screenReadersSeeAButtonNamedByItsCaption();
    void keys_data();
    void keys();
    void accessKey_data();
    void accessKey();
    void nineSlice_data();
    void nineSlice();
    void captionStaysCentred_data();
    void captionStaysCentred();
    void propertiesSurviveSaving_data();
    void propertiesSurviveSaving();
    void damagedDesignDataIsRefused();

private:
    // Sends a MouseMove straight to the button with the given held buttons and no modifiers,
    // without going through the window system.
    void move(QPointF pos, Qt::MouseButtons buttons);
    // Looked up by the object name lbl. Renaming that child in the button breaks every test that
    // uses it.
    CaptionLabel* label() const;
    QTimer* timer() const;

    // Owns the window and, through Qt parenting, the button, so resetting it deletes both.
    std::unique_ptr<QWidget> m_window;
    XpButton* m_button = nullptr;
    QPoint m_pointer; // screen position the button's hover timer sees
};

void XpButtonTest::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    m_button = new XpButton(u"okButton"_s, m_window.get());
    m_button->setGeometry(10, 10, 75, 23);
    // checkPointer reads the position from here, so tests decide where the pointer is.
    m_button->setPointerSource([this] { return m_pointer; });
    m_window->show();
    // Waits until the window is on screen, so rendering and focus work on a shown widget.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void XpButtonTest::cleanup() {
    // Deleting the window deletes the button as its child. m_button is cleared so it never points
    // at a deleted object.
    m_window.reset();
    m_button = nullptr;
}

void XpButtonTest::move(QPointF pos, Qt::MouseButtons buttons) {
    // The global position comes from mapToGlobal, the same mapping the tests use to fill
    // m_pointer.
    QMouseEvent event(QEvent::MouseMove, pos, m_button->mapToGlobal(pos), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(m_button, &event);
}

CaptionLabel* XpButtonTest::label() const {
    // dynamic_cast gives null if the child named lbl is not a CaptionLabel.
    return dynamic_cast<CaptionLabel*>(m_button->findChild<QWidget*>(u"lbl"_s));
}

QTimer* XpButtonTest::timer() const {
    return m_button->findChild<QTimer*>(u"hoverTimer"_s);
}

// The window's font changes after the button is made, so the final comparison shows the button
// follows its parent's font rather than a copy taken when it was built.
void XpButtonTest::newButtonTakesItsNameAndTheWindowsFont() {
    QFont windowFont = m_window->font();
    windowFont.setPointSize(windowFont.pointSize() + 3);
    m_window->setFont(windowFont);

    // With no caption set, the caption is the name given to the constructor.
    QCOMPARE(m_button->caption(), u"okButton"_s);
    QCOMPARE(label()->text(), u"okButton"_s);
    QCOMPARE(m_button->state(), 0);
    QVERIFY(m_button->ownEnabled());
    QCOMPARE(m_button->font(), windowFont);
    // The hover timer has a 15 ms interval and is not running until the pointer comes over the
    // button.
    QCOMPARE(timer()->interval(), 15);
    QVERIFY(!timer()->isActive());

    // A new button writes no properties: every value still equals its default.
    PropertyBag bag;
    m_button->writeProperties(bag);
    QCOMPARE(bag.names(), QStringList());
}

// Each step is a word and a number. State sets the state, Enabled the button's own enabled flag,
// and any other word the window's enabled flag.
void XpButtonTest::restingFace_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("grey");

    QTest::newRow("new button") << QStringList{} << kFaceNormal << false;
    // State 2 leaves the face as it was: default after State 1, normal on a new button.
    QTest::newRow("State 1") << QStringList{u"State 1"_s} << kFaceDefault << false;
    QTest::newRow("State 2 after 1 keeps the default look")
        << QStringList{u"State 1"_s, u"State 2"_s} << kFaceDefault << false;
    QTest::newRow("State 0 after 1")
        << QStringList{u"State 1"_s, u"State 0"_s} << kFaceNormal << false;
    QTest::newRow("State 2 on a new button") << QStringList{u"State 2"_s} << kFaceNormal << false;
    QTest::newRow("disabled") << QStringList{u"Enabled 0"_s} << kFaceDisabled << true;
    // Disabling overrides State 1, and enabling again brings back the face the state calls for.
    QTest::newRow("disabled default button")
        << QStringList{u"State 1"_s, u"Enabled 0"_s} << kFaceDisabled << true;
    QTest::newRow("enabled again")
        << QStringList{u"Enabled 0"_s, u"Enabled 1"_s} << kFaceNormal << false;
    QTest::newRow("enabled again with State 1")
        << QStringList{u"State 1"_s, u"Enabled 0"_s, u"Enabled 1"_s} << kFaceDefault << false;
    // Disabling only the parent window also gives the disabled face and the grey caption.
    QTest::newRow("window disabled") << QStringList{u"Window 0"_s} << kFaceDisabled << true;
}

void XpButtonTest::restingFace() {
    QFETCH(QStringList, steps);
    QFETCH(int, face);
    QFETCH(bool, grey);

    if (!steps.isEmpty())
        move({5, 5}, Qt::NoButton); // hot first: every write shows the resting face
    for (const QString& step : steps) {
        // Every step row holds a word, a space and a number, so parts.at(1) exists.
        const QStringList parts = step.split(u' ');
        const int value = parts.at(1).toInt();
        if (parts.at(0) == u"State"_s)
            m_button->setState(value);
        else if (parts.at(0) == u"Enabled"_s)
            m_button->setEnabled(value != 0);
        else
            m_window->setEnabled(value != 0);
    }
    QCOMPARE(m_button->currentFace(), face);
    // The grey caption colour goes with the disabled face, black with every other face.
    QCOMPARE(label()->color(), grey ? QColor(161, 161, 146) : QColor(Qt::black));
    // The rendered corners must be the chosen face's own pixels, not just the reported face
    // number.
    QVERIFY(cornersMatchFace(render(m_button), face));
}

void XpButtonTest::hoverEndsWhenPointerLeaves_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<int>("restFace");

    // Each point is one pixel beyond a side: x 76 is right of a 75-wide button, -1 is left or
    // above, and y 24 is below a 23-high button.
    QTest::newRow("right") << 0 << QPoint(76, 10) << kFaceNormal;
    QTest::newRow("left") << 0 << QPoint(-1, 10) << kFaceNormal;
    QTest::newRow("above") << 0 << QPoint(30, -1) << kFaceNormal;
    // With State 1, leaving falls back to the default face instead of the normal one.
    QTest::newRow("below, default button") << 1 << QPoint(30, 24) << kFaceDefault;
}

void XpButtonTest::hoverEndsWhenPointerLeaves() {
    QFETCH(int, state);
    QFETCH(QPoint, outside);
    QFETCH(int, restFace);
    m_button->setState(state);
    QSignalSpy moves(m_button, &XpButton::mouseMoved);
    QSignalSpy outs(m_button, &XpButton::mouseOut);

    // m_pointer and the move event both say (20,8), so the polled position agrees with the move.
    m_pointer = m_button->mapToGlobal(QPoint(20, 8));
    move({20, 8}, Qt::NoButton);
    QCOMPARE(m_button->currentFace(), kFaceHot);
    QVERIFY(timer()->isActive());
    QCOMPARE(moves.size(), 1);
    // mouseMoved carries the buttons, a second 16-bit value (both 0 here) and the local position
    // as floats.
    QCOMPARE(moves.first(), (QVariantList{qint16(0), qint16(0), 20.0f, 8.0f}));

    // The right and bottom edges still count as inside.
    for (QPoint inside : {QPoint(20, 8), QPoint(75, 23), QPoint(0, 0)}) {
        m_pointer = m_button->mapToGlobal(inside);
        // Called directly instead of waiting for the 15 ms timer, so each check happens at a known
        // moment.
        m_button->checkPointer();
        QCOMPARE(m_button->currentFace(), kFaceHot);
        QVERIFY(timer()->isActive());
    }
    QCOMPARE(outs.size(), 0);

    m_pointer = m_button->mapToGlobal(outside);
    m_button->checkPointer();
    // Leaving raises mouseOut once, restores the resting face and stops the timer.
    QCOMPARE(outs.size(), 1);
    QCOMPARE(m_button->currentFace(), restFace);
    QVERIFY(!timer()->isActive());
    // A second check with the pointer already outside raises no further mouseOut.
    m_button->checkPointer();
    QCOMPARE(outs.size(), 1);
}

void XpButtonTest::leavingTheWindowEndsHover() {
    QSignalSpy outs(m_button, &XpButton::mouseOut);
    m_pointer = m_button->mapToGlobal(QPoint(20, 8)); // a stale position
    move({20, 8}, Qt::NoButton);

    // A Leave event alone ends hover even though m_pointer still says inside, so it takes
    // precedence over the polled position.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_button, &leave);
    QCOMPARE(outs.size(), 1);
    QCOMPARE(m_button->currentFace(), kFaceNormal);
    QVERIFY(!timer()->isActive());
    // The later poll, which would still see the stale inside position, raises no second mouseOut.
    m_button->checkPointer();
    QCOMPARE(outs.size(), 1);
}

void XpButtonTest::moveFaceFollowsButtons_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("reported");

    // Only the left button alone gives the pressed face. The reported value is a bit set: left 1,
    // right 2, middle 4, so left and right give 3.
    QTest::newRow("no button") << int(Qt::NoButton) << kFaceHot << 0;
    QTest::newRow("left") << int(Qt::LeftButton) << kFacePressed << 1;
    QTest::newRow("right") << int(Qt::RightButton) << kFaceHot << 2;
    QTest::newRow("middle") << int(Qt::MiddleButton) << kFaceHot << 4;
    QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << kFaceHot << 3;
}

void XpButtonTest::moveFaceFollowsButtons() {
    QFETCH(int, buttons);
    QFETCH(int, face);
    QFETCH(int, reported);
    QSignalSpy moves(m_button, &XpButton::mouseMoved);

    move({30, 12}, Qt::MouseButtons(buttons));
    QCOMPARE(m_button->currentFace(), face);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().first().value<qint16>(), qint16(reported));

    // Outside the button (the mouse is held, so moves keep coming): no event,
    // the face stays until the timer finds the pointer gone.
    move({120, 12}, Qt::MouseButtons(buttons));
    // The move outside raises no mouseMoved and leaves the face alone while the timer keeps
    // running.
    QCOMPARE(moves.size(), 1);
    QCOMPARE(m_button->currentFace(), face);
    QVERIFY(timer()->isActive());
}

void XpButtonTest::doubleClickIsOneClick() {
    // What a window system delivers for a double-click: press, release, then
    // a double-click event in place of the second press, and its release.
    QSignalSpy clicks(m_button, &XpButton::clicked);
    const QPoint at(40, 12);
    QTest::mousePress(m_button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), m_button->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_button, &second);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    // The double-click event does not count as a second click, so press, release, double-click,
    // release gives one click.
    QCOMPARE(clicks.size(), 1);
    // A plain click straight afterwards still counts, so the double-click leaves nothing behind
    // that swallows the next click.
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(40, 12));
    QCOMPARE(clicks.size(), 2);
}

void XpButtonTest::screenReadersSeeAButtonNamedByItsCaption() {
    m_button->setCaption(u"&Save"_s);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Button);
    // The access-key ampersand is stripped from the accessible name.
    QCOMPARE(face->text(QAccessible::Name), u"Save"_s);
}

void XpButtonTest::clicks_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("events");

    const QPoint inside(40, 12);
    // Click comes after MouseUp, and only when the left button is released over the button. A
    // right button raises no Click, and a disabled button raises nothing.
    QTest::newRow("left click") << int(Qt::LeftButton) << inside << true
                                << QStringList{u"MouseDown 1"_s, u"MouseUp 1"_s, u"Click"_s};
    QTest::newRow("released outside") << int(Qt::LeftButton) << QPoint(200, 100) << true
                                      << QStringList{u"MouseDown 1"_s, u"MouseUp 1"_s};
    QTest::newRow("right click") << int(Qt::RightButton) << inside << true
                                 << QStringList{u"MouseDown 2"_s, u"MouseUp 2"_s};
    QTest::newRow("disabled") << int(Qt::LeftButton) << inside << false << QStringList{};
}

void XpButtonTest::clicks() {
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, enabled);
    QFETCH(QStringList, events);
    m_button->setEnabled(enabled);
    // With State 1 the resting face after release is the default face, which is told apart from
    // the pressed one.
    m_button->setState(1);
    QStringList seen;
    connect(m_button, &XpButton::mouseDown, this,
            [&](qint16 b, qint16, float, float) { seen.append(u"MouseDown %1"_s.arg(b)); });
    connect(m_button, &XpButton::mouseUp, this,
            [&](qint16 b, qint16, float, float) { seen.append(u"MouseUp %1"_s.arg(b)); });
    connect(m_button, &XpButton::clicked, this, [&] { seen.append(u"Click"_s); });

    const auto mouseButton = Qt::MouseButton(button);
    QTest::mousePress(m_button, mouseButton, {}, QPoint(40, 12));
    // A disabled button keeps the disabled face on press, so the pressed face is checked only when
    // enabled.
    if (enabled)
        QCOMPARE(m_button->currentFace(), kFacePressed);
    QTest::mouseRelease(m_button, mouseButton, {}, releaseAt);

    QCOMPARE(seen, events);
    // After release the button rests on the default face (from State 1), or on the disabled face
    // when disabled.
    QCOMPARE(m_button->currentFace(), enabled ? kFaceDefault : kFaceDisabled);
}

void XpButtonTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicksOnPress");
    QTest::addColumn<int>("clicksAfterRelease");
    QTest::addColumn<int>("keyCode"); // -1: no key events at all
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("keyAscii"); // -1: no character

    // keyCode is what keyDown and keyUp carry, shift the modifier mask seen in the rows (Shift 1,
    // Ctrl+Shift 3), and keyAscii the character keyPressed carries.
    const int none = Qt::NoModifier;
    // Space clicks only on release and shows the pressed face while held. Enter and Return click
    // on press, and their release adds no second click.
    QTest::newRow("Space clicks on release")
        << int(Qt::Key_Space) << none << true << 0 << 1 << 0x20 << 0 << 32;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << none << true << 1 << 1 << 0x0D << 0 << 13;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << true << 1 << 1 << 0x0D << 0 << 13;
    QTest::newRow("letter") << int(Qt::Key_A) << none << true << 0 << 0 << 0x41 << 0 << 97;
    // Keys without a character, such as Home or F5, give keyDown and keyUp but no keyPressed.
    QTest::newRow("Shift and Home")
        << int(Qt::Key_Home) << int(Qt::ShiftModifier) << true << 0 << 0 << 0x24 << 1 << -1;
    QTest::newRow("Ctrl+Shift and F5")
        << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << 0 << 0 << 0x74
        << 3 << -1;
    // A disabled button raises no key events and no click.
    QTest::newRow("disabled") << int(Qt::Key_Space) << none << false << 0 << 0 << -1 << 0 << -1;
}

void XpButtonTest::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, enabled);
    QFETCH(int, clicksOnPress);
    QFETCH(int, clicksAfterRelease);
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(int, keyAscii);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // The window is activated and the button focused first. hasFocus is checked so that a refused
    // activation fails here, not in the key checks below.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_button->setFocus();
    QVERIFY(m_button->hasFocus());
    m_button->setEnabled(enabled);
    QSignalSpy clicks(m_button, &XpButton::clicked);
    QSignalSpy downs(m_button, &XpButton::keyDown);
    QSignalSpy presses(m_button, &XpButton::keyPressed);
    QSignalSpy ups(m_button, &XpButton::keyUp);

    QTest::keyPress(m_button, Qt::Key(key), mods);
    QCOMPARE(clicks.size(), clicksOnPress);
    if (key == Qt::Key_Space && enabled)
        QCOMPARE(m_button->currentFace(), kFacePressed);
    QTest::keyRelease(m_button, Qt::Key(key), mods);
    QCOMPARE(clicks.size(), clicksAfterRelease);

    if (keyCode < 0) {
        QVERIFY(downs.isEmpty() && presses.isEmpty() && ups.isEmpty());
        return;
    }
    // Modifier keys arrive as keys of their own, before and after the key.
    QVERIFY(!downs.isEmpty() && !ups.isEmpty());
    // Because modifiers come as keys of their own, the key itself is the last keyDown and the
    // first keyUp.
    QCOMPARE(downs.last(), (QVariantList{qint16(keyCode), qint16(shift)}));
    QCOMPARE(ups.first(), (QVariantList{qint16(keyCode), qint16(shift)}));
    if (keyAscii < 0) {
        QVERIFY(presses.isEmpty());
    } else {
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses.first().first().value<qint16>(), qint16(keyAscii));
    }
    // Keys end on the normal face, since the state here is 0.
    QCOMPARE(m_button->currentFace(), kFaceNormal);
}

void XpButtonTest::accessKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    // An ampersand marks the next letter as the access key. A doubled ampersand stands for a
    // literal one and marks nothing.
    QTest::newRow("first letter") << u"&START"_s << int(Qt::Key_S) << true << 1;
    QTest::newRow("inner letter") << u"St&op"_s << int(Qt::Key_O) << true << 1;
    QTest::newRow("other letter") << u"St&op"_s << int(Qt::Key_S) << true << 0;
    QTest::newRow("no ampersand") << u"Save"_s << int(Qt::Key_S) << true << 0;
    QTest::newRow("doubled ampersand") << u"Fish && Chips"_s << int(Qt::Key_C) << true << 0;
    QTest::newRow("disabled") << u"&START"_s << int(Qt::Key_S) << false << 0;
}

void XpButtonTest::accessKey() {
    QFETCH(QString, caption);
    QFETCH(int, key);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    m_button->setCaption(u"&Quit"_s); // replaced below: the old key must go
    m_button->setCaption(caption);
    m_button->setEnabled(enabled);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QSignalSpy spy(m_button, &XpButton::clicked);

    // Alt plus the key goes to the window, not the button. Alt+Q follows and must click nothing,
    // because the &Quit caption was replaced.
    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);
    QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(spy.size(), clicks);
}

void XpButtonTest::nineSlice_data() {
    QTest::addColumn<QSize>("size");

    // The sizes run from the picture's own down to 7 x 7, the smallest that leaves a 1-pixel
    // centre between two 3-pixel corners (7 - 3 - 3 = 1).
    QTest::newRow("picture size") << QSize(kFaceWidth, kFaceHeight);
    QTest::newRow("usual button") << QSize(75, 23);
    QTest::newRow("large") << QSize(160, 48);
    QTest::newRow("tall and narrow") << QSize(30, 90);
    QTest::newRow("smallest with a centre") << QSize(7, 7);
}

void XpButtonTest::nineSlice() {
    QFETCH(QSize, size);
    // An empty caption keeps the label from drawing over the pixels being checked.
    m_button->setCaption(QString());
    m_button->resize(size);
    const int w = size.width();
    const int h = size.height();

    for (int face = 0; face < kFaceCount; ++face) {
        m_button->drawFace(face);
        const QImage rendered = render(m_button);
        const QImage picture = xpFacePicture(face);
        QVERIFY2(cornersMatchFace(rendered, face), qPrintable(u"face %1"_s.arg(face)));

        // Edges and centre cover everything between the corners.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // corner is true only inside the four 3 x 3 squares that cornersMatchFace checks.
                // For example, with w = 75, columns 72 to 74 are the right corner columns.
                const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                if (!corner)
                    QCOMPARE(qAlpha(rendered.pixel(x, y)), 255);
            }
        }
        // The frame runs unbroken along the stretched edges.
        QVERIFY(near(rendered.pixel(w / 2, 0), picture.pixel(kFaceWidth / 2, 0)));
        QVERIFY(near(rendered.pixel(w / 2, h - 1), picture.pixel(kFaceWidth / 2, kFaceHeight - 1)));
        QVERIFY(near(rendered.pixel(0, h / 2), picture.pixel(0, kFaceHeight / 2)));
        QVERIFY(near(rendered.pixel(w - 1, h / 2), picture.pixel(kFaceWidth - 1, kFaceHeight / 2)));
    }
}

void XpButtonTest::captionStaysCentred_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pointSize");

    // pointSize 0 leaves the font as it is.
    QTest::newRow("short") << u"&START"_s << QSize(75, 23) << 0;
    QTest::newRow("wide button") << u"Add Files"_s << QSize(200, 40) << 0;
    QTest::newRow("caption wider than the button")
        << u"Select File A, then B"_s << QSize(40, 23) << 0;
    QTest::newRow("larger font") << u"Quit"_s << QSize(90, 50) << 20;
}

void XpButtonTest::captionStaysCentred() {
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(int, pointSize);

    // Centred to within a pixel: the label has exactly its size hint, and the margins on left and
    // right, and on top and bottom, differ by at most 1. For example, a 40-wide label at x 17 in a
    // 75-wide button ends at x 56, leaving 75 - 56 - 1 = 18 on the right against 17 on the left. A
    // caption wider than the button gives negative margins that must still balance.
    auto checkCentred = [this] {
        const QRect text = label()->geometry();
        QCOMPARE(text.size(), label()->sizeHint());
        const int left = text.left();
        const int right = m_button->width() - text.right() - 1;
        const int top = text.top();
        const int bottom = m_button->height() - text.bottom() - 1;
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(u"%1 %2"_s.arg(left).arg(right)));
        QVERIFY2(qAbs(top - bottom) <= 1, qPrintable(u"%1 %2"_s.arg(top).arg(bottom)));
    };

    // Centring is checked again after each change that can move the label: caption, size, font and
    // a longer caption.
    m_button->setCaption(caption);
    checkCentred();
    m_button->resize(size);
    checkCentred();
    if (pointSize > 0) {
        QFont font = m_button->font();
        font.setPointSize(pointSize);
        m_button->setFont(font);
        checkCentred();
    }
    m_button->setCaption(caption + caption);
    checkCentred();
}

void XpButtonTest::propertiesSurviveSaving_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("written");

    // A value is written only when it differs from its default. State 0, enabled, a caption equal
    // to the object name and the application font are all left out.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QTest::newRow("State 1") << u"State"_s << QVariant(1) << true;
    QTest::newRow("State 0 is the default") << u"State"_s << QVariant(0) << false;
    QTest::newRow("disabled") << u"Enabled"_s << QVariant(false) << true;
    QTest::newRow("enabled is the default") << u"Enabled"_s << QVariant(true) << false;
    QTest::newRow("caption") << u"Caption"_s << QVariant(u"Add Files"_s) << true;
    QTest::newRow("caption equal to the name") << u"Caption"_s << QVariant(u"okButton"_s) << false;
    QTest::newRow("own font") << u"Font"_s << QVariant(bold) << true;
    QTest::newRow("the window's font") << u"Font"_s << QVariant(QApplication::font()) << false;
}

void XpButtonTest::propertiesSurviveSaving() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(bool, written);

    if (name == u"State"_s)
        m_button->setState(value.toInt());
    else if (name == u"Enabled"_s)
        m_button->setEnabled(value.toBool());
    else if (name == u"Caption"_s)
        m_button->setCaption(value.toString());
    else
        m_button->setFont(value.value<QFont>());
    // The properties go through bytes and into a fresh button with the same name, which must match
    // the first in every checked property, face included.
    PropertyBag saved;
    m_button->writeProperties(saved);
    QCOMPARE(saved.names(), written ? QStringList{name} : QStringList{});

    const auto loaded = PropertyBag::fromByteArray(saved.toByteArray());
    QVERIFY(loaded);
    // Parented to the window, so cleanup deletes it.
    auto* again = new XpButton(u"okButton"_s, m_window.get());
    again->readProperties(*loaded);
    QCOMPARE(again->state(), m_button->state());
    QCOMPARE(again->ownEnabled(), m_button->ownEnabled());
    QCOMPARE(again->caption(), m_button->caption());
    QCOMPARE(again->font(), m_button->font());
    QCOMPARE(again->currentFace(), m_button->currentFace());
}

void XpButtonTest::damagedDesignDataIsRefused() {
    PropertyBag bag;
    bag.WriteProperty(u"State"_s, 1, 0);
    const QByteArray data = bag.toByteArray();
    // A bag holding one entry turns into bytes that load back.
    QVERIFY(PropertyBag::fromByteArray(data));
    // Data missing its last byte, plain text and empty input are all refused, so a reader never
    // gets partial properties.
    QVERIFY(!PropertyBag::fromByteArray(data.left(data.size() - 1)));
    QVERIFY(!PropertyBag::fromByteArray(QByteArray("State=1")));
    QVERIFY(!PropertyBag::fromByteArray({}));
}

} // namespace kel

// QTEST_MAIN builds a full QApplication, as the buttons are widgets shown in a real window.
QTEST_MAIN(kel::XpButtonTest)
#include "XpButtonTest.moc"
