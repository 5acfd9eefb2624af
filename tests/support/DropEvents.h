// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

namespace kel::test {

// Drags data holding these URLs (and text, if any) onto the widget and
// drops it, as a file manager would; tells whether the widget took it.
bool dropOn(QWidget* widget, const QList<QUrl>& urls, const QString& text = {});

} // namespace kel::test
