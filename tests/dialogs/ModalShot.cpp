// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalShot.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace kel::test {

// Waiting for exposure first means an unmapped window is reported as false instead of grabbing a
// blank picture; the 250 ms pause after activation gives the window time to repaint as active.
bool shootWindow(QWidget& window, const QString& path) {
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    QTest::qWait(250);
    return window.grab().save(path);
}

// open does not return until the dialog closes, because it runs the dialog's own event loop. The
// poll timer keeps firing inside that loop, which is how the dialog is found, shot and closed from
// here.
bool shootModal(const QString& path, const std::function<void()>& open) {
    bool saved = false;
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || seen)
            return;
        seen = true;
        poll.stop();
        // The shot runs on a 300 ms timer owned by the dialog, so it is dropped if the dialog goes
        // away first. Rejecting the dialog ends open, and only then is saved read.
        QTimer::singleShot(300, modal, [&, modal] {
            saved = modal->grab().save(path);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
    });
    poll.start();
    open();
    return saved;
}

} // namespace kel::test
