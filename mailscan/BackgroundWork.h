// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <QObject>
#include <functional>
#include <thread>

namespace kel {

// Runs one piece of work at a time on a thread of its own, so that nothing
// that grows with the lists holds the window's thread, and hands its status
// back on the owner's thread.
class BackgroundWork : public QObject {
public:
    BackgroundWork() = default;
    // Waits for the work under way.
    ~BackgroundWork() override;

    bool isBusy() const { return m_thread.joinable(); }
    // `then` runs on the thread that made this object, once `work` is done.
    void run(std::function<IoStatus()> work, std::function<void(const IoStatus&)> then);
    // Waits for the work under way; its `then` is not run.
    void wait();

private:
    std::thread m_thread;
};

} // namespace kel
