// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/XpButton.h"

#include "xpbutton/CaptionLabel.h"
#include "xpbutton/PropertyBag.h"
#include "xpbutton/WinKeyCodes.h"
#include "xpbutton/XpFaces.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

namespace kel {

namespace {

// Width of the corner and edge pieces, both in the face picture and on the button; it matches the
// 3-pixel slices in kSlices.
constexpr int kBorder = 3;

// The nine pieces of a face picture: four corners, four edges, the centre.
constexpr std::array<QRect, 9> kSlices{{
    {0, 0, 3, 3},
    {15, 0, 3, 3},
    {15, 18, 3, 3},
    {0, 18, 3, 3},
    {3, 0, 12, 3},
    {15, 3, 3, 15},
    {0, 3, 3, 15},
    {3, 18, 12, 3},
    {3, 3, 12, 15},
}};
// The first kCorners entries of kSlices and destinations are the corners, which paint draws
// unscaled.
constexpr std::size_t kCorners = 4;

// Where each piece goes on a button of w x h pixels: corners at their size,
// edges and centre stretched.
std::array<QRect, 9> destinations(int w, int h) {
    // For a 75 x 23 button, the top edge goes to (3,0) at 69 x 3 and the centre to (3,3) at 69 x
    // 17.
    const int b = kBorder;
    return {{
        {0, 0, b, b},
        {w - b, 0, b, b},
        {w - b, h - b, b, b},
        {0, h - b, b, b},
        {b, 0, w - 2 * b, b},
        {w - b, b, b, h - 2 * b},
        {0, b, b, h - 2 * b},
        {b, h - b, w - 2 * b, b},
        {b, b, w - 2 * b, h - 2 * b},
    }};
}

// Cut once: stretching a piece of its own never blends in pixels of the
// pieces beside it.
const std::array<QImage, 9>& pieces(int face) {
    // The lambda runs once, on the first call, and cuts every face.
    static const auto all = [] {
        std::array<std::array<QImage, 9>, kFaceCount> cut;
        for (int f = 0; f < kFaceCount; ++f) {
            const QImage picture = xpFacePicture(f);
            for (std::size_t i = 0; i < kSlices.size(); ++i)
                cut[std::size_t(f)][i] = picture.copy(kSlices[i]);
        }
        return cut;
    }();
    // face must lie in 0..kFaceCount-1; drawFace keeps m_face in that range.
    return all[std::size_t(face)];
}

void drawFocusMark(QPainter& p, const QRect& area) {
    // The extra -1 makes right() and bottom() the last pixels inside. A 75 x 23 rect gives (3,3)
    // to (70,18).
    const QRect r = area.adjusted(kBorder, kBorder, -kBorder - 1, -kBorder - 1);
    // A button too small to leave any pixel inside its border gets no mark.
    if (r.width() < 1 || r.height() < 1)
        return;
    p.setPen(Qt::black);
    // Every second pixel is drawn, which makes a dotted outline.
    for (int x = r.left(); x <= r.right(); x += 2) {
        p.drawPoint(x, r.top());
        p.drawPoint(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        p.drawPoint(r.left(), y);
        p.drawPoint(r.right(), y);
    }
}

} // namespace

XpButton::XpButton(const QString& name, QWidget* parent)
    : PaintedControl(parent), m_lbl(new CaptionLabel(this)), m_hoverTimer(new QTimer(this)),
      m_pointerSource([] { return QCursor::pos(); }) {
    setObjectName(name);
    setRenderHints(QPainter::SmoothPixmapTransform);
    m_lbl->setObjectName(u"lbl"_s);
    m_hoverTimer->setObjectName(u"hoverTimer"_s);
    m_hoverTimer->setInterval(kHoverInterval);
    connect(m_hoverTimer, &QTimer::timeout, this, &XpButton::checkPointer);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Called before resize(sizeHint()), so the first size already fits the caption text.
    setCaption(name);
    resize(sizeHint());
    updateCaptionColor();
    showRestingFace();
}

XpButton::~XpButton() = default;

void XpButton::setState(qint32 state) {
    m_state = state;
    emit propertyChanged(u"State"_s);
    showRestingFace();
}

QString XpButton::caption() const {
    return m_lbl->text();
}

// The accessible name drops every ampersand, so "A&&B" reads as "AB".
void XpButton::setCaption(const QString& caption) {
    m_lbl->setText(caption);
    QString plain = caption;
    setAccessibleName(plain.remove(QLatin1Char('&')));
    resizeSteps();
    // Runs after the label holds the new text, because it reads caption().
    updateAccessKey();
    emit propertyChanged(u"Caption"_s);
}

// The font the button falls back to: the parent's font, or the application font when there is no
// parent.
QFont XpButton::ambientFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Missing names give the same defaults that writeProperties leaves out, so an empty bag yields the
// State 0, enabled button captioned with its name.
void XpButton::readProperties(const PropertyBag& bag) {
    setState(bag.ReadProperty(u"State"_s, 0).toInt());
    setEnabled(bag.ReadProperty(u"Enabled"_s, true).toBool());
    setCaption(bag.ReadProperty(u"Caption"_s, objectName()).toString());
    const QFont ambient = ambientFont();
    const QVariant font = bag.ReadProperty(u"Font"_s, ambient);
    // A stored value that is not a font falls back to the ambient font.
    const QFont chosen = font.canConvert<QFont>() ? font.value<QFont>() : ambient;
    // The window's own font is inherited, so that it follows the window.
    setFont(chosen == ambient ? QFont() : chosen);
}

void XpButton::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty(u"State"_s, m_state, 0);
    bag.WriteProperty(u"Enabled"_s, ownEnabled(), true);
    bag.WriteProperty(u"Caption"_s, caption(), objectName());
    bag.WriteProperty(u"Font"_s, font(), ambientFont());
}

// Out-of-range faces are ignored.
void XpButton::drawFace(int face) {
    if (face < 0 || face >= kFaceCount)
        return;
    m_face = face;
    update();
}

// State 1 rests on the default face and 0 on the normal face; any other state keeps the previous
// rest face. When disabled, the disabled face is shown instead.
void XpButton::showRestingFace() {
    if (m_state == 1)
        m_restFace = kFaceDefault;
    else if (m_state == 0)
        m_restFace = kFaceNormal;
    drawFace(isEnabled() ? m_restFace : kFaceDisabled);
}

void XpButton::setPointerSource(std::function<QPoint()> source) {
    m_pointerSource = std::move(source);
}

QSize XpButton::sizeHint() const {
    const QSize text = m_lbl->sizeHint();
    // At least 75 x 23; otherwise the text size plus 16 across and 8 down. For example, a caption
    // 80 pixels wide gives a width of 96.
    return {qMax(75, text.width() + 16), qMax(23, text.height() + 8)};
}

void XpButton::checkPointer() {
    // A tick still queued after pointerGone stopped the timer does nothing.
    if (!m_hoverTimer->isActive())
        return;
    if (!reaches(mapFromGlobal(QPointF(m_pointerSource()))))
        pointerGone();
}

bool XpButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // An id of 0 means no access key is held, so it never matches.
        if (shortcut->shortcutId() == m_accessKey && m_accessKey != 0) {
            // A disabled button swallows its access key without clicking.
            if (!isEnabled())
                return true;
            // When the key is ambiguous, the button only takes focus.
            if (shortcut->isAmbiguous())
                setFocus(Qt::ShortcutFocusReason);
            else
                click();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void XpButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        updateCaptionColor();
        showRestingFace();
        // Enabled is reported only when the button's own flag changes, not when only a parent's
        // change reaches it.
        if (ownEnabled() != m_ownEnabled) {
            m_ownEnabled = ownEnabled();
            emit propertyChanged(u"Enabled"_s);
        }
        break;
    case QEvent::FontChange:
        // A new font changes the label's size, so the label is resized and recentred.
        resizeSteps();
        emit propertyChanged(u"Font"_s);
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(event);
}

void XpButton::paint(QPainter& p) {
    const auto& face = pieces(m_face);
    const auto where = destinations(width(), height());
    for (std::size_t i = 0; i < where.size(); ++i) {
        // Edges and centre become empty on a button of 2 * kBorder pixels or less across or down.
        if (where[i].isEmpty())
            continue;
        if (i < kCorners)
            p.drawImage(where[i].topLeft(), face[i]);
        else
            p.drawImage(where[i], face[i]);
    }
    // The focus mark is drawn over the face.
    if (hasFocus())
        drawFocusMark(p, rect());
}

void XpButton::resizeEvent(QResizeEvent* event) {
    resizeSteps();
    QAbstractButton::resizeEvent(event);
}

void XpButton::showEvent(QShowEvent* event) {
    showRestingFace();
    QAbstractButton::showEvent(event);
}

void XpButton::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouseDown(winMouseButtons(event->button()), winShiftState(event->modifiers()),
                   float(pos.x()), float(pos.y()));
    QAbstractButton::mousePressEvent(event);
    event->accept(); // other buttons stay with the button too
    // The pressed face is shown for any button pressed, after the base class has handled the
    // press.
    drawFace(kFacePressed);
}

void XpButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouseUp(winMouseButtons(event->button()), winShiftState(event->modifiers()),
                 float(pos.x()), float(pos.y()));
    // The resting face is set before the base class handles the release.
    showRestingFace();
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
}

void XpButton::mouseMoveEvent(QMouseEvent* event) {
    // The first move starts the hover polling that detects the pointer leaving.
    if (!m_hoverTimer->isActive())
        m_hoverTimer->start();
    QAbstractButton::mouseMoveEvent(event);
    const QPointF pos = event->position();
    // Moves outside the button, such as a drag after a press, are neither reported nor drawn.
    if (!reaches(pos))
        return;
    setHot(true);
    emit mouseMoved(winMouseButtons(event->buttons()), winShiftState(event->modifiers()),
                    float(pos.x()), float(pos.y()));
    // The pressed face appears only when the left button is the only one held.
    drawFace(event->buttons() == Qt::LeftButton ? kFacePressed : kFaceHot);
}

// The second press of a double-click is not a second click: the first one
// has done the work (a second would stop the run the first one started).
void XpButton::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

// The pointer can leave the whole window between two ticks, and some
// window systems stop reporting its position then: leaving counts at once.
void XpButton::leaveEvent(QEvent* event) {
    if (m_hoverTimer->isActive())
        pointerGone();
    QAbstractButton::leaveEvent(event);
}

void XpButton::keyPressEvent(QKeyEvent* event) {
    emit keyDown(winKeyCode(event->key()), winShiftState(event->modifiers()));
    // keyPressed carries the first UTF-16 unit of the key's text.
    if (!event->text().isEmpty())
        emit keyPressed(qint16(event->text().at(0).unicode()));
    switch (event->key()) {
    case Qt::Key_Space:
        QAbstractButton::keyPressEvent(event);
        // The pressed face is shown only if the base class set the button down.
        if (isDown())
            drawFace(kFacePressed);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Return click directly, without going to the base class, and auto-repeats are
        // skipped.
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void XpButton::keyReleaseEvent(QKeyEvent* event) {
    emit keyUp(winKeyCode(event->key()), winShiftState(event->modifiers()));
    // isDown is read before the base class handles the release, since the base class may change
    // it.
    const bool spaceClick = event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown();
    if (spaceClick)
        showRestingFace();
    QAbstractButton::keyReleaseEvent(event);
}

void XpButton::focusInEvent(QFocusEvent* event) {
    update();
    QAbstractButton::focusInEvent(event);
}

void XpButton::focusOutEvent(QFocusEvent* event) {
    // Read before the base class handles focus-out, since the base class may clear the down state.
    const bool spaceHeld = isDown();
    QAbstractButton::focusOutEvent(event);
    if (spaceHeld)
        showRestingFace();
    update();
}

void XpButton::pointerGone() {
    // Stopped first, so later ticks of checkPointer return early.
    m_hoverTimer->stop();
    setHot(false);
    emit mouseOut();
    showRestingFace();
}

void XpButton::resizeSteps() {
    showRestingFace();
    m_lbl->adjustSize();
    // Integer centring: a 40-pixel label on a 75-pixel button sits at x = 17.
    m_lbl->move((width() - m_lbl->width()) / 2, (height() - m_lbl->height()) / 2);
}

void XpButton::updateCaptionColor() {
    m_lbl->setColor(isEnabled() ? captionColor() : disabledCaptionColor());
}

void XpButton::updateAccessKey() {
    // The old key is released before the new one is grabbed, so at most one is held. A caption
    // without a mnemonic leaves 0.
    if (m_accessKey != 0)
        releaseShortcut(m_accessKey);
    const QKeySequence key = QKeySequence::mnemonic(caption());
    m_accessKey = key.isEmpty() ? 0 : grabShortcut(key);
}

} // namespace kel
