// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace kel {

namespace {
const QString kFolder = QStringLiteral("kelvane/translations");
const QString kCatalogue = QStringLiteral("kelvane");

// The translator belongs to the application, which outlives every window.
QString install(const QLocale& locale, const QString& catalogue, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, catalogue, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return translator->filePath();
    delete translator;
    return {};
}
} // namespace

QStringList translationFolders(const QString& programFolder) {
    QStringList folders{QDir::cleanPath(programFolder + QStringLiteral("../share/") + kFolder)};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QLatin1Char('/') + kFolder);
    folders << programFolder + QStringLiteral("translations");
    folders.removeDuplicates();
    return folders;
}

QString installTranslations(const QString& programFolder, const QLocale& locale) {
    QString installed;
    for (const QString& folder : translationFolders(programFolder)) {
        installed = install(locale, kCatalogue, folder);
        if (!installed.isEmpty())
            break;
    }
    // Qt's own buttons and dialogs follow the user's language even where
    // the programs have no translation of their own.
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace kel
