/*
 * Owner-drawn push button: it stretches one of five face pictures over the widget by nine slices,
 * polls the pointer with a timer to drop the hot face, and turns a left click, Space, Enter or the
 * caption's access key into Click, while forwarding raw key and mouse input as signals with
 * converted codes. DrawFace only records a face index and schedules a repaint, which paintEvent
 * then draws. ShowRestingFace picks the face from State and the enabled flag, and most handlers
 * call it once input ends. Caption, font and size changes all go through resizeSteps to recentre
 * the caption label.
 */
#include "xpbutton/xpcmdbutton.h"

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
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

namespace kel {

namespace {

// Corner size in pixels, equal to the 3-pixel corners cut in kSlices.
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
// The first four entries of kSlices and of destinations are the corners, which are drawn unscaled.
constexpr std::size_t kCorners = 4;

// Where each piece goes on a button of w x h pixels: corners at their size,
// edges and centre stretched.
std::array<QRect, 9> destinations(int w, int h) {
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
    // face must lie in 0 to 4; DrawFace keeps m_face within that range.
    static const auto all = [] {
        std::array<std::array<QImage, 9>, kFaceCount> cut;
        for (int f = 0; f < kFaceCount; ++f) {
            const QImage picture = xpFacePicture(f);
            for (std::size_t i = 0; i < kSlices.size(); ++i)
                cut[std::size_t(f)][i] = picture.copy(kSlices[i]);
        }
        return cut;
    }();
    return all[std::size_t(face)];
}

void drawFocusMark(QPainter& p, const QRect& area) {
    // Insets 3 pixels, plus one more on the right and bottom so the last dot falls inside. On a 75
    // × 23 button the mark runs from (3, 3) to (70, 18) and is drawn every second pixel.
    const QRect r = area.adjusted(kBorder, kBorder, -kBorder - 1, -kBorder - 1);
    if (r.width() < 1 || r.height() < 1)
        return;
    p.setPen(Qt::black);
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

// setCaption comes before resize(sizeHint()) because the hint depends on the label's text. Mouse
// tracking delivers moves with no button held, and the first such move starts the hover timer.
xpcmdbutton::xpcmdbutton(const QString& name, QWidget* parent)
    : QWidget(parent), m_lbl(new CaptionLabel(this)), m_timer1(new QTimer(this)),
      m_pointerSource([] { return QCursor::pos(); }) {
    setObjectName(name);
    m_lbl->setObjectName(u"lbl"_s);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setInterval(kHoverInterval);
    connect(m_timer1, &QTimer::timeout, this, &xpcmdbutton::Timer1_Timer);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCaption(name);
    resize(sizeHint());
    updateCaptionColor();
    ShowRestingFace();
}

xpcmdbutton::~xpcmdbutton() = default;

// Emits PropertyChanged even when the value is unchanged.
void xpcmdbutton::setState(qint32 state) {
    m_state = state;
    emit PropertyChanged(u"State"_s);
    ShowRestingFace();
}

QString xpcmdbutton::Caption() const {
    return m_lbl->text();
}

void xpcmdbutton::setCaption(const QString& caption) {
    m_lbl->setText(caption);
    resizeSteps();
    updateAccessKey();
    emit PropertyChanged(u"Caption"_s);
}

QFont xpcmdbutton::ambientFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Reads State, then Enabled, then Caption (defaulting to the object name), then Font; a stored
// value that is not a font falls back to the window's font.
void xpcmdbutton::UserControl_ReadProperties(const PropertyBag& bag) {
    setState(bag.ReadProperty(u"State"_s, 0).toInt());
    setEnabled(bag.ReadProperty(u"Enabled"_s, true).toBool());
    setCaption(bag.ReadProperty(u"Caption"_s, objectName()).toString());
    const QFont ambient = ambientFont();
    const QVariant font = bag.ReadProperty(u"Font"_s, ambient);
    const QFont chosen = font.canConvert<QFont>() ? font.value<QFont>() : ambient;
    // The window's own font is inherited, so that it follows the window.
    setFont(chosen == ambient ? QFont() : chosen);
}

void xpcmdbutton::UserControl_WriteProperties(PropertyBag& bag) const {
    // Each default given here is the same as the one used when reading.
    bag.WriteProperty(u"State"_s, m_state, 0);
    bag.WriteProperty(u"Enabled"_s, Enabled(), true);
    bag.WriteProperty(u"Caption"_s, Caption(), objectName());
    bag.WriteProperty(u"Font"_s, font(), ambientFont());
}

// Indices outside 0 to 4 are ignored, so m_face is always a valid index into pieces().
void xpcmdbutton::DrawFace(int face) {
    if (face < 0 || face >= kFaceCount)
        return;
    m_face = face;
    update();
}

void xpcmdbutton::ShowRestingFace() {
    // Only states 0 and 1 change m_restFace. A disabled button shows the disabled face without
    // touching it, so re-enabling brings back the same resting face.
    if (m_state == 1)
        m_restFace = kFaceDefault;
    else if (m_state == 0)
        m_restFace = kFaceNormal;
    DrawFace(isEnabled() ? m_restFace : kFaceDisabled);
}

void xpcmdbutton::setPointerSource(std::function<QPoint()> source) {
    m_pointerSource = std::move(source);
}

QSize xpcmdbutton::sizeHint() const {
    const QSize text = m_lbl->sizeHint();
    // The button is 16 pixels wider and 8 taller than its caption, with a minimum of 75 × 23. A 40
    // × 15 caption gives 75 × 23; an 80 × 15 caption gives 96 × 23.
    return {qMax(75, text.width() + 16), qMax(23, text.height() + 8)};
}

void xpcmdbutton::Timer1_Timer() {
    // A tick handled after the timer has stopped does nothing.
    if (!m_timer1->isActive())
        return;
    if (!pointerInside(mapFromGlobal(QPointF(m_pointerSource()))))
        pointerGone();
}

bool xpcmdbutton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only this button's access key is handled here, and id 0 means none was grabbed. A
        // disabled button swallows the key, and a key shared with other widgets moves focus here
        // instead of clicking.
        if (shortcut->shortcutId() == m_accessKey && m_accessKey != 0) {
            if (!isEnabled())
                return true;
            if (shortcut->isAmbiguous())
                setFocus(Qt::ShortcutFocusReason);
            else
                emit Click();
            return true;
        }
    }
    return QWidget::event(event);
}

void xpcmdbutton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Drops any half-finished mouse or Space press, so a release after the enabled state
        // changes never clicks.
        m_leftDown = false;
        m_spaceDown = false;
        updateCaptionColor();
        ShowRestingFace();
        // EnabledChange also arrives when the window's flag changes, so PropertyChanged("Enabled")
        // is emitted only when the button's own flag differs from the last one seen.
        if (Enabled() != m_ownEnabled) {
            m_ownEnabled = Enabled();
            emit PropertyChanged(u"Enabled"_s);
        }
        break;
    case QEvent::FontChange:
        resizeSteps();
        emit PropertyChanged(u"Font"_s);
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void xpcmdbutton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each piece is drawn from its own image, so smooth scaling never bleeds in pixels from the
    // slices beside it.
    const auto& face = pieces(m_face);
    const auto where = destinations(width(), height());
    for (std::size_t i = 0; i < where.size(); ++i) {
        if (where[i].isEmpty())
            continue;
        if (i < kCorners)
            p.drawImage(where[i].topLeft(), face[i]);
        else
            p.drawImage(where[i], face[i]);
    }
    if (hasFocus())
        drawFocusMark(p, rect());
}

void xpcmdbutton::resizeEvent(QResizeEvent* event) {
    resizeSteps();
    QWidget::resizeEvent(event);
}

void xpcmdbutton::showEvent(QShowEvent* event) {
    ShowRestingFace();
    QWidget::showEvent(event);
}

void xpcmdbutton::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // Every button shows the pressed face, but only the left button arms a click.
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    emit MouseDown(winMouseButtons(event->button()), winShiftState(event->modifiers()),
                   float(pos.x()), float(pos.y()));
    DrawFace(kFacePressed);
}

void xpcmdbutton::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit MouseUp(winMouseButtons(event->button()), winShiftState(event->modifiers()),
                 float(pos.x()), float(pos.y()));
    ShowRestingFace();
    if (event->button() != Qt::LeftButton)
        return;
    // Clicks only when the press began on the button; rect() excludes x = width, so a release at x
    // = 75.0 on a 75-pixel button does not click.
    const bool clicked = m_leftDown && rect().contains(pos.toPoint());
    m_leftDown = false;
    if (clicked)
        emit Click();
}

void xpcmdbutton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_timer1->isActive())
        m_timer1->start();
    const QPointF pos = event->position();
    if (!pointerInside(pos))
        return;
    emit MouseMove(winMouseButtons(event->buttons()), winShiftState(event->modifiers()),
                   float(pos.x()), float(pos.y()));
    // The pressed face shows only while the left button alone is held; any other combination shows
    // the hot face.
    DrawFace(event->buttons() == Qt::LeftButton ? kFacePressed : kFaceHot);
}

// The pointer can leave the whole window between two ticks, and some
// window systems stop reporting its position then: leaving counts at once.
void xpcmdbutton::leaveEvent(QEvent* event) {
    if (m_timer1->isActive())
        pointerGone();
    QWidget::leaveEvent(event);
}

void xpcmdbutton::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(winKeyCode(event->key()), winShiftState(event->modifiers()));
    // Carries the first UTF-16 unit of the text, cast to qint16.
    if (!event->text().isEmpty())
        emit KeyPress(qint16(event->text().at(0).unicode()));
    switch (event->key()) {
    // Space shows the pressed face and clicks on release, while Enter clicks at once; auto-repeat
    // never clicks.
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            m_spaceDown = true;
            DrawFace(kFacePressed);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            emit Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void xpcmdbutton::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(winKeyCode(event->key()), winShiftState(event->modifiers()));
    // m_spaceDown ensures that a Space pressed elsewhere and released here does not click.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        ShowRestingFace();
        emit Click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void xpcmdbutton::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void xpcmdbutton::focusOutEvent(QFocusEvent* event) {
    // Losing focus while Space is held cancels that press without a click; update() adds or
    // removes the focus mark.
    if (m_spaceDown) {
        m_spaceDown = false;
        ShowRestingFace();
    }
    update();
    QWidget::focusOutEvent(event);
}

// On a 75-pixel-wide button, x = 75 counts as inside and x = 75.5 does not.
bool xpcmdbutton::pointerInside(QPointF pos) const {
    // The right and bottom edges themselves count as inside.
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() <= width() && pos.y() <= height();
}

void xpcmdbutton::pointerGone() {
    // The timer is stopped first, so MouseOut is emitted once per hover; the next move restarts
    // polling.
    m_timer1->stop();
    emit MouseOut();
    ShowRestingFace();
}

void xpcmdbutton::resizeSteps() {
    ShowRestingFace();
    m_lbl->adjustSize();
    // With a 75 × 23 button and a 40 × 15 label, the label moves to (17, 4).
    m_lbl->move((width() - m_lbl->width()) / 2, (height() - m_lbl->height()) / 2);
}

void xpcmdbutton::updateCaptionColor() {
    m_lbl->setColor(isEnabled() ? captionColor() : disabledCaptionColor());
}

void xpcmdbutton::updateAccessKey() {
    // The old shortcut is released before the new one is grabbed, so a caption change leaves at
    // most one access key; a caption with no mnemonic leaves the id at 0.
    if (m_accessKey != 0)
        releaseShortcut(m_accessKey);
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    m_accessKey = key.isEmpty() ? 0 : grabShortcut(key);
}

} // namespace kel
