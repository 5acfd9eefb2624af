// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/HelpPage.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kel {

QString findHelpPage(const QString& programFolder) {
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("kelvane/help.html"));
    if (!installed.isEmpty())
        return installed;
    const QString beside = programFolder + QStringLiteral("help.html");
    return QFileInfo::exists(beside) ? beside : QString();
}

} // namespace kel
