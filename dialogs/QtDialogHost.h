#pragma once

#include "dialogs/DialogHost.h"

#include <QPointer>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace kel {

// The host of a running program: QMessageBox and QFileDialog, owned by the
// request's window, else by defaultOwner, else by the active window. The
// dialogs tell files apart by name, never by opening them.
class QtDialogHost final : public DialogHost {
public:
    explicit QtDialogHost(QString appTitle, QWidget* defaultOwner = nullptr);

    // The set-up of each box and dialog, apart from showing it.
    static void configureMessageBox(QMessageBox& box, const MessageRequest& request);
    static void configureFileDialog(QFileDialog& dialog, FileDialogKind kind,
                                    const FileDialogRequest& request);
    static void configureFolderDialog(QFileDialog& dialog, const FolderDialogRequest& request);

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
