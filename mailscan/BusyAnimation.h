// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace kel {

class ImageControl;

// The magnifier and the turning picture shown while a search runs.
class BusyAnimation : public QObject {
public:
    // onTick runs after each new frame.
    BusyAnimation(QWidget* window, std::function<void()> onTick);

    void start();
    void stop();
    // One timer tick: the next frame.
    void tick();

private:
    ImageControl* m_magnifier;
    ImageControl* m_frames;
    QTimer* m_timer;
    std::function<void()> m_onTick;
    int m_frame = 0;
};

} // namespace kel
