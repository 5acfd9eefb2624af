// SPDX-License-Identifier: GPL-3.0-or-later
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
    // While held, the window outlasts its two seconds (the saved search is
    // still loading); release() ends it if the time has passed.
    void hold() { m_held = true; }
    void release();
    // A line of text under the artwork, such as a loading note.
    void setProgressText(const QString& text);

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
    QString m_progressText;
    bool m_unloaded = false;
    bool m_held = false;
    bool m_timedOut = false;
};

} // namespace kel
