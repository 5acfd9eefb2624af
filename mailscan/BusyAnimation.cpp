// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyAnimation.h"

#include "ImageControl.h"
#include "WindowArt.h"

#include <QTimer>

namespace kel {

namespace {
// start() shows this frame first, before the timer has ticked even once.
constexpr int kLastFrame = 11;
// Frames are numbered 0 to 11, and tick() wraps to 0 after showing frame 11.
constexpr int kFrames = 12;
} // namespace

BusyAnimation::BusyAnimation(QWidget* window, std::function<void()> onTick)
    : QObject(window),
      m_magnifier(new ImageControl(
          QStringLiteral("magnifier"), {28, 104, 52, 52},
          [](QPainter& p, const ImageControl& c) { art::paintMagnifier(p, c.rect()); }, window)),
      m_frames(new ImageControl(
          QStringLiteral("busyAnimation"), {92, 104, 52, 52},
          [](QPainter& p, const ImageControl& c) { art::paintBusyFrame(p, c.rect(), c.picture()); },
          window)),
      m_timer(new QTimer(this)), m_onTick(std::move(onTick)) {
    m_magnifier->hide();
    m_frames->hide();
    m_timer->setObjectName(QStringLiteral("busyTimer"));
    // Each frame stays up for 750 ms, so a full turn of 12 frames takes 9 seconds.
    m_timer->setInterval(750);
    connect(m_timer, &QTimer::timeout, this, &BusyAnimation::tick);
}

// m_frame is not reset here or in stop(), so a new search resumes the cycle where the last one
// left off.
void BusyAnimation::start() {
    m_frames->setPicture(kLastFrame);
    m_timer->start();
    m_magnifier->show();
    m_frames->show();
}

void BusyAnimation::stop() {
    m_timer->stop();
    m_magnifier->hide();
    m_frames->hide();
}

void BusyAnimation::tick() {
    // The wrap check comes before use: after frame 11 is shown m_frame becomes 12, and the next
    // tick resets it, so the frames run 0, 1, …, 11, 0.
    if (m_frame == kFrames)
        m_frame = 0;
    m_frames->setPicture(m_frame);
    ++m_frame;
    m_onTick();
}

} // namespace kel
