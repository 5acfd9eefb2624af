// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/FileBrowserDialog.h"

#include <QPointer>
#include <memory>

class QMessageBox;
class QWidget;

namespace kel {

// The host of a running program: QMessageBox and FileBrowserDialog, owned
// by the request's window, else by defaultOwner, else by the active window.
// The dialogs tell files apart by name, never by opening them.
class QtDialogHost final : public DialogHost {
public:
    explicit QtDialogHost(QString appTitle, QWidget* defaultOwner = nullptr);

    // The set-up of each box and dialog, apart from showing it.
    static void configureMessageBox(QMessageBox& box, const MessageRequest& request);
    std::unique_ptr<FileBrowserDialog> makeFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request);
    std::unique_ptr<FileBrowserDialog> makeFolderDialog(const FolderDialogRequest& request);

protected:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<QStringList> showFileDialog(FileDialogKind kind,
                                              const FileDialogRequest& request) override;
    std::optional<QString> showFolderDialog(const FolderDialogRequest& request) override;

private:
    QWidget* ownerFor(QWidget* requested) const;

    QPointer<QWidget> m_defaultOwner;
};

} // namespace kel
