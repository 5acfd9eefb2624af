// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SelectionString.h"

#include <QDir>

namespace kel {

namespace {

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString commonFolder(const QStringList& paths) {
    QStringList common = folderOf(paths.first()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& path : paths) {
        const QStringList parts = folderOf(path).split(u'/', Qt::SkipEmptyParts);
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common.at(same) == parts.at(same))
            ++same;
        common.resize(same);
    }
    return u'/' + common.join(u'/');
}

} // namespace

SelectionString toSelectionString(const QStringList& absolutePaths) {
    if (absolutePaths.isEmpty())
        return {};
    QStringList paths;
    paths.reserve(absolutePaths.size());
    for (const QString& path : absolutePaths)
        paths.append(QDir::cleanPath(path));

    if (paths.size() == 1)
        return {paths.first(), folderOf(paths.first())};

    const QString folder = commonFolder(paths);
    const qsizetype skip = folder.endsWith(u'/') ? folder.size() : folder.size() + 1;
    QString fileName = folder;
    for (const QString& path : paths) {
        fileName.append(QChar(u'\0'));
        fileName.append(QStringView(path).sliced(skip));
    }
    return {fileName, folder};
}

} // namespace kel
