// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SelectionSplit.h"

#include <QCoreApplication>

namespace kel {

namespace {

constexpr QChar kNul = QChar(u'\0');
constexpr QChar kSeparator = QChar(u'/');

// The names after the folder, or nothing when the string does not belong to
// the folder: a wrong prefix would otherwise give names that point elsewhere.
bool splitNames(const QString& fileName, const QString& folder, QStringList& names) {
    if (!folder.startsWith(kSeparator) || !fileName.startsWith(folder))
        return false;
    const QStringView rest = QStringView(fileName).sliced(folder.size());

    if (rest.startsWith(kNul)) {
        // folder, NUL, name, NUL, name...: every NUL opens a name, so two
        // NULs in a row give an empty one.
        for (QChar c : rest) {
            if (c == kNul)
                names.append(QString());
            else
                names.last().append(c);
        }
        return true;
    }

    // A single full path. The folder carries no final "/" except at the root.
    QStringView name = rest;
    if (name.startsWith(kSeparator))
        name = name.sliced(1);
    else if (!folder.endsWith(kSeparator))
        return false; // the folder matched only part of a folder name
    if (name.isEmpty() || name.contains(kNul))
        return false;
    names.append(name.toString());
    return true;
}

} // namespace

QString selectFileInfoErrorText() {
    return QCoreApplication::translate("kel::SelectionSplit", "GetDlgSelectFileInfo函数执行错误！");
}

QString selectFileInfoErrorTitle() {
    return QCoreApplication::translate("kel::SelectionSplit", "自定义函数错误");
}

FileSelection splitFileSelection(const QString& fileName, const QString& currentFolder,
                                 SelectionFailureSink& onFailure) {
    QStringList names;
    if (!splitNames(fileName, currentFolder, names)) {
        onFailure.selectionFailed(selectFileInfoErrorText(), selectFileInfoErrorTitle());
        return {};
    }

    FileSelection selection;
    selection.FileCount = qint32(names.size());
    selection.FolderPath = currentFolder;
    if (!selection.FolderPath.endsWith(kSeparator))
        selection.FolderPath.append(kSeparator);
    selection.FileNames.reserve(names.size() + 1);
    selection.FileNames.append(QString());
    selection.FileNames.append(names);
    return selection;
}

} // namespace kel
