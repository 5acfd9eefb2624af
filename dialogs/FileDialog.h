// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kel {

class DialogHost;

// mailscan's open and save dialog: set the properties, write Action (1 open,
// 2 save), then read FileName and FileTitle and check lastFileDialogResult().
class FileDialog {
public:
    // Flags of the system's dialogs that still mean something here.
    static constexpr qint32 kOverwritePrompt = 0x2;
    static constexpr qint32 kFileMustExist = 0x1000;

    explicit FileDialog(DialogHost& host);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& value) { m_fileName = value; }
    QString fileTitle() const { return m_fileTitle; }
    void setFileTitle(const QString& value) { m_fileTitle = value; }
    // No owner: the window active when Action is written, kept from then on.
    QWidget* owner() const { return m_owner; }
    void setOwner(QWidget* value) { m_owner = value; }
    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& value) { m_dialogTitle = value; }
    QString filter() const { return m_filter; }
    void setFilter(const QString& value) { m_filter = value; }
    QString initDir() const { return m_initDir; }
    void setInitDir(const QString& value) { m_initDir = value; }
    // Always empty, so the dialogs never add an extension of their own;
    // callers that want one append it themselves.
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString&) {}
    qint32 filterIndex() const { return m_filterIndex; }
    void setFilterIndex(qint32 value) { m_filterIndex = value; }
    qint32 flags() const { return m_flags; }
    void setFlags(qint32 value) { m_flags = value; }

    // 1 shows the open dialog, 2 the save dialog; other values show nothing.
    // Blocks until the dialog is closed.
    void setAction(qint16 action);

private:
    DialogHost& m_host;
    QString m_fileName;
    QString m_fileTitle;
    QPointer<QWidget> m_owner;
    QString m_dialogTitle;
    QString m_filter;
    QString m_initDir;
    QString m_defaultExt;
    qint32 m_filterIndex = 0;
    qint32 m_flags = 0;
};

// Result of the last dialog shown by any FileDialog: nonzero when the user
// confirmed, 0 when cancelled; below 1 means no file was chosen.
qint32 lastFileDialogResult();

} // namespace kel
