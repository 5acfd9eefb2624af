// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/FileDialogRequest.h"
#include "dialogs/FolderDialogRequest.h"
#include "dialogs/MessageRequest.h"
#include "dialogs/SelectionFailureSink.h"
#include "dialogs/SelectionString.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kel {

// Every message box and file or folder dialog of a program goes through
// one host, so that tests can answer them without a modal window.
// Paths handed back are absolute and clean; a folder has no final "/"
// except the root. They are path texts (PathText.h): pathBytes gives a
// name's exact bytes back, UTF-8 or not.
class DialogHost : public SelectionFailureSink {
public:
    // appTitle: the title of every message box that names no other.
    explicit DialogHost(QString appTitle);
    ~DialogHost() override;
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    const QString& appTitle() const { return m_appTitle; }

    MessageAnswer message(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None, const QString& title = {});
    // OK-only box with the application title and no icon.
    void inform(const QString& text) { message(text); }
    // OK and Cancel; true on OK.
    bool ask(const QString& text);
    // Critical box with its own title.
    void selectionFailed(const QString& text, const QString& title) final;

    std::optional<QString> openFile(const FileDialogRequest& request);
    // Several files at once, shaped for splitFileSelection.
    std::optional<SelectionString> openFiles(const FileDialogRequest& request);
    std::optional<QString> saveFile(const FileDialogRequest& request);
    std::optional<QString> chooseFolder(const FolderDialogRequest& request);

protected:
    virtual MessageAnswer showMessage(const MessageRequest& request) = 0;
    // The chosen paths, or nothing when cancelled.
    virtual std::optional<QStringList> showFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request) = 0;
    virtual std::optional<QString> showFolderDialog(const FolderDialogRequest& request) = 0;

private:
    std::optional<QStringList> chosenPaths(FileDialogKind kind, const FileDialogRequest& request);

    QString m_appTitle;
};

} // namespace kel
