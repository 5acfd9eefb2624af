// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kel {

namespace {
const QString kKnownTopLevelDomains = QStringLiteral("Filters/KnownTopLevelDomains");
} // namespace

WindowPreferences::WindowPreferences(const QString& settingsPath)
    : m_path(QFileInfo(settingsPath).dir().filePath(QStringLiteral("Kelvane.conf"))) {}

bool WindowPreferences::knownTopLevelDomains() const {
    // The file is opened anew on each read, so a write is seen at once. A missing key reads as
    // false.
    return QSettings(m_path, QSettings::IniFormat).value(kKnownTopLevelDomains, false).toBool();
}

void WindowPreferences::setKnownTopLevelDomains(bool on) {
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kKnownTopLevelDomains, on);
    // The value is flushed to disk now, not when settings is destroyed.
    settings.sync();
}

} // namespace kel
