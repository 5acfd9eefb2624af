// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"

#include "text/VectorState.h"

namespace kel {

// Joining here keeps the worker thread, which captured this, from running on after the object is
// gone.
BackgroundWork::~BackgroundWork() {
    wait();
}

void BackgroundWork::run(std::function<IoStatus()> work,
                         std::function<void(const IoStatus&)> then) {
    m_thread = std::thread([this, work = std::move(work), then = std::move(then)] {
        clearUpperVectorState();
        IoStatus status = work();
        // The status is copied into the posted call, so the worker's local copy may end safely.
        // The call then runs on this object's thread when its event loop next turns.
        QMetaObject::invokeMethod(
            this,
            [this, status, then] {
                // A wait() may have taken this work's end already.
                if (!m_thread.joinable())
                    return;
                // By now work() has returned, so this join waits only for the thread's last steps
                // before then() runs.
                m_thread.join();
                then(status);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kel
