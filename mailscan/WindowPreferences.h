// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kel {

// The window's preferences that the settings file has no line for, kept in an
// INI file of their own beside it ("Kelvane.conf"), so that file's format stays
// as other programs read it.
class WindowPreferences {
public:
    // The preferences that go with the settings file at settingsPath.
    explicit WindowPreferences(const QString& settingsPath);

    const QString& path() const { return m_path; }
    bool knownTopLevelDomains() const;
    // Written at once: the choice survives a crash as well as a quit.
    void setKnownTopLevelDomains(bool on);

private:
    QString m_path;
};

} // namespace kel
