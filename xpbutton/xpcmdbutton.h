#pragma once

#include <QFont>
#include <QPoint>
#include <QWidget>
#include <functional>

class QTimer;

namespace kel {

class CaptionLabel;
class PropertyBag;

// The owner-drawn push button of listsift's windows: five XP-style faces
// stretched over the button with fixed 3-pixel corners, a hot face while the
// pointer is over it, and the mouse and key events passed on to the window.
// Enabled and Font are the widget's own enabled flag and font.
class xpcmdbutton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 State READ State WRITE setState)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    static constexpr int kHoverInterval = 15; // ms between pointer checks
    static QColor captionColor() { return Qt::black; }
    static QColor disabledCaptionColor() { return {161, 161, 146}; }

    // name: the button's name on its window, also its first caption.
    explicit xpcmdbutton(const QString& name = {}, QWidget* parent = nullptr);
    ~xpcmdbutton() override;

    // 0 normal resting look, 1 default-button look; other values keep the
    // resting look as it was.
    qint32 State() const { return m_state; }
    void setState(qint32 state);
    // The button's own flag, whatever its window's.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    QString Caption() const;
    void setCaption(const QString& caption);
    QFont Font() const { return font(); }

    // The window's font, which the button uses until given its own.
    QFont ambientFont() const;
    void UserControl_ReadProperties(const PropertyBag& bag);
    void UserControl_WriteProperties(PropertyBag& bag) const;

    void DrawFace(int face);
    void ShowRestingFace();
    int currentFace() const { return m_face; }

    // Where the pointer is on the screen; QCursor::pos() unless replaced.
    void setPointerSource(std::function<QPoint()> source);

    QSize sizeHint() const override;

public slots:
    // The hover timer's tick: once the pointer is outside, back to rest.
    void Timer1_Timer();

signals:
    void Click();
    void KeyDown(qint16 KeyCode, qint16 Shift);
    void KeyPress(qint16 KeyAscii);
    void KeyUp(qint16 KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void MouseOut();
    // A saved property changed: "State", "Enabled", "Caption" or "Font".
    void PropertyChanged(const QString& name);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool pointerInside(QPointF pos) const;
    void pointerGone();
    // Resting face, then the caption centred: after a resize, a new caption
    // or a new font.
    void resizeSteps();
    void updateCaptionColor();
    void updateAccessKey();

    CaptionLabel* m_lbl;
    QTimer* m_timer1;
    std::function<QPoint()> m_pointerSource;
    qint32 m_state = 0;
    qint16 m_restFace = 0;
    int m_face = 0;
    bool m_ownEnabled = true;
    bool m_leftDown = false;  // pressed on the button: a release here clicks
    bool m_spaceDown = false; // Space held: its release clicks
    int m_accessKey = 0;      // shortcut id of the caption's access key
};

} // namespace kel
