// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/HelpPage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kel {

namespace {
const QString kPage = QStringLiteral("kelvane/help.html");

QString inPrefix(const QString& programFolder) {
    // programFolder ends in "/", so "/usr/bin/" gives "/usr/bin/../share/kelvane/help.html", which
    // cleans to "/usr/share/kelvane/help.html".
    return QDir::cleanPath(programFolder + QStringLiteral("../share/") + kPage);
}
} // namespace

QString findHelpPage(const QString& programFolder) {
    const QString prefixed = inPrefix(programFolder);
    if (QFileInfo::exists(prefixed))
        return prefixed;
    // locate returns the first match found among the XDG data folders, or an empty string when
    // there is none.
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kPage);
    if (!installed.isEmpty())
        return installed;
    const QString beside = programFolder + QStringLiteral("help.html");
    // An empty QString means no candidate exists anywhere.
    return QFileInfo::exists(beside) ? beside : QString();
}

QString helpPagePlaces(const QString& programFolder) {
    QStringList places{inPrefix(programFolder)};
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        places << QDir::cleanPath(folder + QLatin1Char('/') + kPage);
    places << programFolder + QStringLiteral("help.html");
    // The prefix path can equal one of the XDG paths (a prefix of /usr gives /usr/share), so it is
    // listed only once.
    places.removeDuplicates();
    return places.join(QLatin1Char('\n'));
}

} // namespace kel
