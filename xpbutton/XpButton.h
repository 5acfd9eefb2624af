// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "xpbutton/PaintedControl.h"

#include <QAbstractButton>
#include <QFont>
#include <QPoint>
#include <functional>

class QTimer;

namespace kel {

class CaptionLabel;
class PropertyBag;

// The owner-drawn push button of listsift's windows: five XP-style faces
// stretched over the button with fixed 3-pixel corners, a hot face while the
// pointer is over it, and the mouse and key events passed on to the window.
// Enabled and Font are the widget's own enabled flag and font. Clicks,
// keyboard activation, auto-repeat and the screen readers' button role come
// from QAbstractButton; a double-click counts as one click.
class XpButton : public PaintedControl<QAbstractButton> {
    Q_OBJECT
    Q_PROPERTY(qint32 State READ state WRITE setState)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    static constexpr int kHoverInterval = 15; // ms between pointer checks
    static QColor captionColor() { return Qt::black; }
    static QColor disabledCaptionColor() { return {161, 161, 146}; }

    // name: the button's name on its window, also its first caption.
    explicit XpButton(const QString& name = {}, QWidget* parent = nullptr);
    ~XpButton() override;

    // 0 normal resting look, 1 default-button look; other values keep the
    // resting look as it was.
    qint32 state() const { return m_state; }
    void setState(qint32 state);
    // The button's own flag, whatever its window's.
    bool ownEnabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    QString caption() const;
    void setCaption(const QString& caption);

    // The window's font, which the button uses until given its own.
    QFont ambientFont() const;
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    void drawFace(int face);
    void showRestingFace();
    int currentFace() const { return m_face; }

    // Where the pointer is on the screen; QCursor::pos() unless replaced.
    void setPointerSource(std::function<QPoint()> source);

    QSize sizeHint() const override;

public slots:
    // The hover timer's tick: once the pointer is outside, back to rest.
    void checkPointer();

signals:
    // Key and mouse events as the window's handlers see them: key codes,
    // buttons and shift state in the classic numbering.
    void keyDown(qint16 keyCode, qint16 shift);
    void keyPressed(qint16 keyAscii);
    void keyUp(qint16 keyCode, qint16 shift);
    void mouseDown(qint16 button, qint16 shift, float x, float y);
    void mouseMoved(qint16 button, qint16 shift, float x, float y);
    void mouseUp(qint16 button, qint16 shift, float x, float y);
    void mouseOut();
    // A saved property changed: "State", "Enabled", "Caption" or "Font".
    void propertyChanged(const QString& name);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paint(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void pointerGone();
    // Resting face, then the caption centred: after a resize, a new caption
    // or a new font.
    void resizeSteps();
    void updateCaptionColor();
    void updateAccessKey();

    CaptionLabel* m_lbl;
    QTimer* m_hoverTimer;
    std::function<QPoint()> m_pointerSource;
    qint32 m_state = 0;
    qint16 m_restFace = 0;
    int m_face = 0;
    bool m_ownEnabled = true;
    int m_accessKey = 0; // shortcut id of the caption's access key
};

} // namespace kel
