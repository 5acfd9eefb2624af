// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DropTarget.h"

#include "desktop/LocalPaths.h"

#include <QDropEvent>
#include <QWidget>

namespace kel {

DropTarget::DropTarget(QWidget* widget, Receiver receiver, bool single)
    : QObject(widget), m_receiver(std::move(receiver)), m_single(single) {
    widget->setAcceptDrops(true);
    // As an event filter, this object sees the widget's drag events before the widget's own
    // handlers do.
    widget->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Events other than drags pass on to the widget unchanged.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    auto paths = droppedPaths(drop->mimeData());
    // The same test runs on enter, move and drop, so the cursor already shows a refusal while the
    // drag hovers.
    const bool wanted =
        paths && (!m_single || paths->size() == 1) && (drop->possibleActions() & Qt::CopyAction);
    if (!wanted) {
        drop->ignore();
        // Returning true ends the event here, so the widget's own drop handling never runs, even
        // for a refused drop.
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        m_receiver(std::move(*paths));
    return true;
}

} // namespace kel
