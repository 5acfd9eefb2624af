// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/QtDialogHost.h"

#include "dialogs/QtFileFilter.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <utility>

namespace kel {

namespace {

// Exclamation maps to Qt's Warning icon; None falls out of the switch to NoIcon.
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
    // The order matters: CR LF first, then LF CR, then any lone CR, so "a\r\nb\n\rc\rd" becomes
    // "a\nb\nc\nd"; replacing lone CRs first would turn each pair into two breaks.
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
    // Escape goes to Cancel when there is one and to OK otherwise, so on an OK-only box Escape
    // counts as OK in showMessage.
    if (request.buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // A box as narrow as a short text has its title elided by the window
    // manager ("Ke... ve"): wide enough for the title beside the title bar's
    // icon and buttons.
    constexpr int kTitleBarControls = 160;
    // The spacer is added as a new last row that spans every column, with height 0, so it only
    // sets a minimum width; when the box's layout is not a grid, the box keeps Qt's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A title 200 pixels wide asks for at least 360 pixels.
        const int wanted = box.fontMetrics().horizontalAdvance(request.title) + kTitleBarControls;
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

std::unique_ptr<FileBrowserDialog> QtDialogHost::makeFileDialog(FileDialogKind kind,
                                                                const FileDialogRequest& request) {
    using Mode = FileBrowserDialog::Mode;
    // Open and any kind other than Save and OpenMany pick a single file.
    const Mode mode = kind == FileDialogKind::Save       ? Mode::Save
                      : kind == FileDialogKind::OpenMany ? Mode::OpenMany
                                                         : Mode::OpenOne;
    auto dialog = std::make_unique<FileBrowserDialog>(mode, ownerFor(request.owner));
    dialog->setWindowTitle(request.title);
    // A save dialog never demands an existing file, whatever the request says.
    dialog->setFileMustExist(kind != FileDialogKind::Save && request.fileMustExist);
    if (kind == FileDialogKind::Save && request.confirmOverwrite)
        dialog->setReplaceQuestion([this, title = request.title](const QString& path) {
            const QString text =
                QCoreApplication::translate("kel::QtDialogHost",
                                            "%1 already exists.\nDo you want to replace it?")
                    .arg(path);
            return showMessage({text, title, MessageButtons::OkCancel, MessageIcon::Exclamation}) ==
                   MessageAnswer::Ok;
        });
    // Descriptions alone are shown; the patterns match in any case.
    dialog->setNameFilters(toQtNameFilters(request.filter), request.filterIndex - 1);
    dialog->setFolder(request.initialFolder);
    // A name typed without extension comes back without one.
    if (!request.fileName.isEmpty())
        dialog->proposeName(request.fileName);
    return dialog;
}

MessageAnswer QtDialogHost::showMessage(const MessageRequest& request) {
    // A message box has no owner in its request, so it takes the default owner or the active
    // window.
    QMessageBox box(ownerFor(nullptr));
    configureMessageBox(box, request);
    box.exec();
    // Only a click on OK counts as OK; Cancel, or a box closed any other way, gives Cancel.
    return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageAnswer::Ok
                                                              : MessageAnswer::Cancel;
}

std::optional<QStringList> QtDialogHost::showFileDialog(FileDialogKind kind,
                                                        const FileDialogRequest& request) {
    // The dialog is deleted when this returns; a rejected dialog gives nullopt, which callers can
    // tell from an accepted empty list.
    const auto dialog = makeFileDialog(kind, request);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->chosenPaths();
}

std::unique_ptr<FileBrowserDialog>
QtDialogHost::makeFolderDialog(const FolderDialogRequest& request) {
    auto dialog = std::make_unique<FileBrowserDialog>(FileBrowserDialog::Mode::Folder,
                                                      ownerFor(request.owner));
    dialog->setWindowTitle(request.title);
    dialog->setFolder(request.initialFolder);
    return dialog;
}

std::optional<QString> QtDialogHost::showFolderDialog(const FolderDialogRequest& request) {
    const auto dialog = makeFolderDialog(request);
    // An accepted dialog with no path counts as cancelled; otherwise only the first path is
    // returned.
    if (dialog->exec() != QDialog::Accepted || dialog->chosenPaths().isEmpty())
        return std::nullopt;
    return dialog->chosenPaths().constFirst();
}

// m_defaultOwner is a QPointer, so after that widget is destroyed it reads as null and the active
// window is used, which may itself be null.
QWidget* QtDialogHost::ownerFor(QWidget* requested) const {
    if (requested)
        return requested;
    if (m_defaultOwner)
        return m_defaultOwner;
    return QApplication::activeWindow();
}

} // namespace kel
