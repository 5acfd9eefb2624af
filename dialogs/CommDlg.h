#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kel {

class DialogHost;

// mailscan's open and save dialog: set the properties, write Action (1 open,
// 2 save), then read FileName and FileTitle and check lastDlgResult().
class CommDlg {
public:
    // Flags of the system's dialogs that still mean something here.
    static constexpr qint32 kOverwritePrompt = 0x2;
    static constexpr qint32 kFileMustExist = 0x1000;

    explicit CommDlg(DialogHost& host);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& value) { m_fileName = value; }
    QString FileTitle() const { return m_fileTitle; }
    void setFileTitle(const QString& value) { m_fileTitle = value; }
    // No owner: the window active when Action is written, kept from then on.
    QWidget* Owner() const { return m_owner; }
    void setOwner(QWidget* value) { m_owner = value; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& value) { m_dialogTitle = value; }
    QString Filter() const { return m_filter; }
    void setFilter(const QString& value) { m_filter = value; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& value) { m_initDir = value; }
    // Always empty, so the dialogs never add an extension of their own;
    // callers that want one append it themselves.
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString&) {}
    qint32 FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(qint32 value) { m_filterIndex = value; }
    qint32 flags() const { return m_flags; }
    void setFlags(qint32 value) { m_flags = value; }

    // Kept and returned, read by no dialog of this class.
    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString& value) { m_helpFile = value; }
    qint32 HelpCommand() const { return m_helpCommand; }
    void setHelpCommand(qint32 value) { m_helpCommand = value; }
    QString HelpKey() const { return m_helpKey; }
    void setHelpKey(const QString& value) { m_helpKey = value; }
    qint32 RGBResult() const { return m_rgbResult; }
    void setRGBResult(qint32 value) { m_rgbResult = value; }
    bool Italic() const { return m_italic; }
    void setItalic(bool value) { m_italic = value; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool value) { m_underline = value; }
    bool StrikeThru() const { return m_strikeThru; }
    void setStrikeThru(bool value) { m_strikeThru = value; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& value) { m_fontName = value; }
    qint32 FontSize() const { return m_fontSize; }
    void setFontSize(qint32 value) { m_fontSize = value; }
    bool Bold() const { return m_bold; }
    void setBold(bool value) { m_bold = value; }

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
    QString m_helpFile;
    qint32 m_helpCommand = 0;
    QString m_helpKey;
    qint32 m_rgbResult = 0;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeThru = false;
    QString m_fontName;
    qint32 m_fontSize = 0;
    bool m_bold = false;
};

// Result of the last dialog shown by any CommDlg: nonzero when the user
// confirmed, 0 when cancelled; below 1 means no file was chosen.
qint32 lastDlgResult();

} // namespace kel
