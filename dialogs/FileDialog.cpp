// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileDialog.h"

#include "dialogs/DialogHost.h"

#include <QApplication>
#include <QFileInfo>

namespace kel {

namespace {

// Shared by every FileDialog and overwritten each time one shows a dialog.
qint32 g_lastFileDialogResult = 0;

} // namespace

qint32 lastFileDialogResult() {
    return g_lastFileDialogResult;
}

FileDialog::FileDialog(DialogHost& host) : m_host(host) {}

void FileDialog::setAction(qint16 action) {
    // Other values return without changing the result or any property.
    if (action != 1 && action != 2)
        return;
    // m_owner is a QPointer and turns null when its widget is destroyed, so the next Action takes
    // the active window again.
    if (!m_owner)
        m_owner = QApplication::activeWindow();

    FileDialogRequest request;
    request.owner = m_owner;
    request.title = m_dialogTitle;
    request.filter = m_filter;
    request.filterIndex = m_filterIndex;
    request.initialFolder = m_initDir;
    request.fileName = m_fileName;
    request.fileMustExist = (m_flags & kFileMustExist) != 0;
    request.confirmOverwrite = (m_flags & kOverwritePrompt) != 0;

    // One path only, whatever the flags say: a multiple selection would come
    // back as its folder alone.
    const auto chosen = action == 1 ? m_host.openFile(request) : m_host.saveFile(request);
    // 1 when a path was chosen, 0 on cancel. On cancel FileName and FileTitle keep their earlier
    // values.
    g_lastFileDialogResult = chosen ? 1 : 0;
    if (!chosen)
        return;
    m_fileName = *chosen;
    // The last part of the path: "/a/b.txt" gives "b.txt".
    m_fileTitle = QFileInfo(*chosen).fileName();
}

} // namespace kel
