// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogHost.h"

#include <QDir>
#include <utility>

namespace kel {

DialogHost::DialogHost(QString appTitle) : m_appTitle(std::move(appTitle)) {}

DialogHost::~DialogHost() = default;

MessageAnswer DialogHost::message(const QString& text, MessageButtons buttons, MessageIcon icon,
                                  const QString& title) {
    // An empty title falls back to the application title given at construction.
    return showMessage({text, title.isEmpty() ? m_appTitle : title, buttons, icon});
}

bool DialogHost::ask(const QString& text) {
    // Any answer but Ok counts as false.
    return message(text, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

void DialogHost::selectionFailed(const QString& text, const QString& title) {
    // The answer is ignored, since the box has only an OK button.
    message(text, MessageButtons::Ok, MessageIcon::Critical, title);
}

std::optional<QString> DialogHost::openFile(const FileDialogRequest& request) {
    // chosenPaths lets Open and Save through only with exactly one cleaned absolute path, so
    // first() always has an element.
    const auto paths = chosenPaths(FileDialogKind::Open, request);
    if (!paths)
        return std::nullopt;
    return paths->first();
}

std::optional<SelectionString> DialogHost::openFiles(const FileDialogRequest& request) {
    const auto paths = chosenPaths(FileDialogKind::OpenMany, request);
    if (!paths)
        return std::nullopt;
    return toSelectionString(*paths);
}

std::optional<QString> DialogHost::saveFile(const FileDialogRequest& request) {
    const auto paths = chosenPaths(FileDialogKind::Save, request);
    if (!paths)
        return std::nullopt;
    return paths->first();
}

std::optional<QString> DialogHost::chooseFolder(const FolderDialogRequest& request) {
    const auto folder = showFolderDialog(request);
    // A relative folder counts as a cancel. cleanPath drops "." and ".." parts and a final slash:
    // "/a/b/../c/" gives "/a/c".
    if (!folder || !QDir::isAbsolutePath(*folder))
        return std::nullopt;
    return QDir::cleanPath(*folder);
}

// Anything but absolute paths counts as a cancel: callers build routes from
// them, and a relative route would depend on the working folder.
std::optional<QStringList> DialogHost::chosenPaths(FileDialogKind kind,
                                                   const FileDialogRequest& request) {
    auto paths = showFileDialog(kind, request);
    // An empty list is treated like a cancel.
    if (!paths || paths->isEmpty())
        return std::nullopt;
    // Open and Save must hand back exactly one path. More than one rejects the whole answer rather
    // than keeping the first.
    if (kind != FileDialogKind::OpenMany && paths->size() != 1)
        return std::nullopt;
    // One relative path rejects the whole selection. Otherwise each path is cleaned in place
    // before it is returned.
    for (QString& path : *paths) {
        if (!QDir::isAbsolutePath(path))
            return std::nullopt;
        path = QDir::cleanPath(path);
    }
    return paths;
}

} // namespace kel
