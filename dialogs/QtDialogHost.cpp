#include "dialogs/QtDialogHost.h"

#include "dialogs/NameOnlyIconProvider.h"
#include "dialogs/QtFileFilter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace kel {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Texts carry Windows line breaks, some as LF CR; the label wants plain LF.
QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QtDialogHost::QtDialogHost(QString appTitle, QWidget* defaultOwner)
    : DialogHost(std::move(appTitle)), m_defaultOwner(defaultOwner) {}

void QtDialogHost::configureMessageBox(QMessageBox& box, const MessageRequest& request) {
    box.setWindowTitle(request.title);
    // Paths and "<< INTERNET TEMP FILES >>" must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(request.text));
    box.setIcon(toQtIcon(request.icon));
    if (request.buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
}

void QtDialogHost::configureFileDialog(QFileDialog& dialog, FileDialogKind kind,
                                       const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setIconProvider(&NameOnlyIconProvider::shared());
    const bool save = kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (kind == FileDialogKind::OpenMany)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (kind == FileDialogKind::Open && request.fileMustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without extension comes back without one.
    dialog.setDefaultSuffix(QString());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && request.confirmOverwrite));
    // Show the descriptions alone; the patterns are spelt out for any case.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);

    const QStringList filters = toQtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex - 1;
        dialog.selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

MessageAnswer QtDialogHost::showMessage(const MessageRequest& request) {
    QMessageBox box(ownerFor(nullptr));
    configureMessageBox(box, request);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageAnswer::Ok
                                                              : MessageAnswer::Cancel;
}

std::optional<QStringList> QtDialogHost::showFileDialog(FileDialogKind kind,
                                                        const FileDialogRequest& request) {
    QFileDialog dialog(ownerFor(request.owner));
    configureFileDialog(dialog, kind, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles();
}

void QtDialogHost::configureFolderDialog(QFileDialog& dialog, const FolderDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setIconProvider(&NameOnlyIconProvider::shared());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
}

std::optional<QString> QtDialogHost::showFolderDialog(const FolderDialogRequest& request) {
    QFileDialog dialog(ownerFor(request.owner));
    configureFolderDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

QWidget* QtDialogHost::ownerFor(QWidget* requested) const {
    if (requested)
        return requested;
    if (m_defaultOwner)
        return m_defaultOwner;
    return QApplication::activeWindow();
}

} // namespace kel
