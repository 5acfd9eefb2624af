// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kel {

// The folders that may hold the programs' translations, in the order they
// are tried: the program's own prefix (PREFIX/share/kelvane/translations
// beside PREFIX/bin), the XDG data folders, then "translations" beside the
// program as in the build tree. programFolder ends in "/".
QStringList translationFolders(const QString& programFolder);

// Installs on the application the programs' translation and Qt's own for
// the first of locale's languages that has one (QLocale() follows LANG,
// LC_ALL and LANGUAGE). Returns the file of the programs' translation that
// was installed, empty when the texts stay in English.
QString installTranslations(const QString& programFolder, const QLocale& locale = QLocale());

} // namespace kel
