// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kel {

class FolderModel;

// The programs' open, save and folder dialog. It lists a folder by its
// names' bytes, so that a file whose name is not UTF-8 is shown (with a
// replacement mark), can be chosen, and comes back exactly: the paths it
// hands back are path texts (see PathText.h). Qt's own dialog leaves such
// names out.
class FileBrowserDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { OpenOne, OpenMany, Save, Folder };

    explicit FileBrowserDialog(Mode mode, QWidget* parent = nullptr);
    ~FileBrowserDialog() override;

    Mode mode() const { return m_mode; }
    // Lists folder, or the home folder when it cannot be read.
    void setFolder(const QString& folderText);
    QString folder() const;
    // "description (patterns)" entries, as toQtNameFilters makes them.
    void setNameFilters(const QStringList& filters, int selected);
    QStringList nameFilters() const { return m_filters; }
    QString selectedNameFilter() const;
    // A name in the folder, or a path: its folder is listed and its name proposed.
    void proposeName(const QString& nameOrPath);
    QString proposedName() const;
    void setFileMustExist(bool mustExist) { m_mustExist = mustExist; }
    bool fileMustExist() const { return m_mustExist; }
    // Asked with the shown path before an existing file is chosen for
    // saving; none: replaced without asking.
    void setReplaceQuestion(std::function<bool(const QString&)> mayReplace);
    bool asksBeforeReplacing() const { return bool(m_mayReplace); }

    // The chosen path texts, after the dialog was accepted.
    QStringList chosenPaths() const { return m_chosen; }

    // What the name box would do with its text now: choose, or change folder.
    void accept() override;

    // The widgets, for tests that drive the dialog as a user would.
    QListView* listView() const { return m_list; }
    QLineEdit* nameBox() const { return m_nameBox; }
    FolderModel* folderModel() const { return m_model; }

private:
    void buildLayout();
    void enterFolder(const std::string& folder);
    void goUp();
    void followFolderBox();
    void showSelection();
    void activate(const QModelIndex& index);
    void applyFilter(int index);
    std::vector<std::string> typedNames() const;
    std::string resolve(const std::string& typed) const;
    void choose(const std::vector<std::string>& paths);
    void finish(const std::vector<std::string>& paths);
    void tell(const QString& text);

    Mode m_mode;
    FolderModel* m_model = nullptr;
    QLineEdit* m_folderBox = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QComboBox* m_typeBox = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_acceptButton = nullptr;
    QStringList m_filters;
    bool m_mustExist = false;
    std::function<bool(const QString&)> m_mayReplace;
    // The selected rows' names as the name box shows them, and their bytes.
    QString m_selectionText;
    std::vector<std::string> m_selectedNames;
    QStringList m_chosen;
};

} // namespace kel
