// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuUnderline.h"

#include "ImageControl.h"
#include "ToolbarEntry.h"
#include "WindowArt.h"

#include <QTimer>
#include <cstdlib>

namespace kel {

namespace {
// Both values are in twips. kStartLeft is also the first target, so a new bar rests in place until
// setTarget moves the target.
constexpr int kStartLeft = 2685;
constexpr int kTop = 870;
} // namespace

MenuUnderline::MenuUnderline(QWidget* window)
    : QObject(window),
      m_line(new ImageControl(
          QStringLiteral("menuUnderline"),
          {kStartLeft / kTwipsPerPixel, kTop / kTwipsPerPixel, 44, 4},
          [](QPainter& p, const ImageControl& c) { art::paintUnderline(p, c.rect()); }, window)),
      m_timer(new QTimer(this)), m_target(kStartLeft) {
    m_timer->setObjectName(QStringLiteral("underlineTimer"));
    m_timer->setInterval(50);
    // step runs on each 50 ms tick, but only between start() and stop().
    connect(m_timer, &QTimer::timeout, this, &MenuUnderline::step);
}

int MenuUnderline::left() const {
    return m_line->x() * kTwipsPerPixel;
}

void MenuUnderline::step() {
    const int left = this->left();
    // Once the bar is on its target, ticks change nothing, but the timer keeps firing until
    // stop().
    if (left == m_target)
        return;
    const int distance = std::abs(left - m_target);
    // The step shrinks with the distance. From 2685 towards 3000 the distance is 315, so the bar
    // moves 210 to 2895; then 105 is left, and it moves 15 at a time.
    const int step = distance > 2700 ? 2700 : distance > 210 ? 210 : 15;
    const int next = left > m_target ? left - step : left + step;
    // Only the left edge moves; the top stays at kTop. The position is kept in pixels, so left()
    // reads it back after integer division.
    m_line->move(next / kTwipsPerPixel, kTop / kTwipsPerPixel);
}

void MenuUnderline::start() {
    m_timer->start();
}

void MenuUnderline::stop() {
    m_timer->stop();
}

} // namespace kel
