// SPDX-License-Identifier: GPL-3.0-or-later
#include "DropEvents.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace kel::test {

// The drag enter goes first. If the widget does not accept it, no drop is sent and the result is
// false, as with a real drag.
bool dropOn(QWidget* widget, const QList<QUrl>& urls, const QString& text) {
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    // Both events land at the widget's centre.
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &dropped);
    return dropped.isAccepted();
}

} // namespace kel::test
