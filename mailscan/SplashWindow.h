#pragma once

#include <QWidget>

class QTimer;

namespace kel {

// The splash window, also the about window: 600 x 340 of artwork. It is
// made disabled, so a click cannot end the splash; its timer closes it two
// seconds after it was made. The about window is enabled and closes on a
// click too.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QTimer* closeTimer() const { return m_closeTimer; }
    // Ends the window, as its timer does after 2 seconds.
    void timerElapsed();

signals:
    // The window has gone, by its timer or by a click.
    void unloaded();
    // The two seconds have passed.
    void timedOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void unload();

    QTimer* m_closeTimer = nullptr;
    bool m_unloaded = false;
};

} // namespace kel
