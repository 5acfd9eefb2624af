// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileBrowserDialog.h"

#include "dialogs/FolderModel.h"
#include "dialogs/PathText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace kel {

namespace {

// "Text File (*.[tT][xX][tT])": the description, and the patterns.
QString descriptionOf(const QString& filter) {
    // Splits at the last " (", so "Text File (*.txt)" gives "Text File". A filter without " (" is
    // its own description.
    const qsizetype open = filter.lastIndexOf(QStringLiteral(" ("));
    return open < 0 ? filter : filter.left(open);
}

QStringList patternsOf(const QString& filter) {
    // Takes the text between the last "(" and the final ")" and splits it on spaces: "Mail (*.eml
    // *.msg)" gives "*.eml" and "*.msg". Without a final ")" the list is empty.
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open < 0 || !filter.endsWith(u')'))
        return {};
    return filter.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
}

std::string joined(const std::string& folder, const std::string& name) {
    // Avoids a double slash when folder is "/": "/" with "a" gives "/a", and "/x" with "a" gives
    // "/x/a".
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::string cleaned(const std::string& path) {
    // Goes through path text so that QDir::cleanPath can work on it, then back to bytes.
    return pathBytes(QDir::cleanPath(pathText(path)));
}

std::string parentOf(const std::string& folder) {
    const auto slash = folder.rfind('/');
    // "/a" (slash at 0), "/" and a name without any slash give "/"; "/a/b" gives "/a".
    return slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
}

std::string homeFolder() {
    return pathBytes(QDir::homePath());
}

} // namespace

FileBrowserDialog::FileBrowserDialog(Mode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_model(new FolderModel(this)) {
    m_model->setFoldersOnly(mode == Mode::Folder);
    buildLayout();
    resize(640, 420);
}

FileBrowserDialog::~FileBrowserDialog() = default;

void FileBrowserDialog::buildLayout() {
    m_folderBox = new QLineEdit(this);
    auto* up = new QToolButton(this);
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(tr("Up One Level"));
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only OpenMany lets more than one row be selected.
    m_list->setSelectionMode(m_mode == Mode::OpenMany ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
    m_nameBox = new QLineEdit(this);
    m_typeBox = new QComboBox(this);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    const bool save = m_mode == Mode::Save;
    m_acceptButton =
        buttons->addButton(save ? tr("&Save") : tr("&Open"), QDialogButtonBox::AcceptRole);
    // Folder mode relabels the button that was made as Open.
    if (m_mode == Mode::Folder)
        m_acceptButton->setText(tr("&Choose"));
    buttons->addButton(QDialogButtonBox::Cancel);
    m_acceptButton->setDefault(true);

    auto* grid = new QGridLayout(this);
    auto* lookIn = new QLabel(tr("Look &in:"), this);
    lookIn->setBuddy(m_folderBox);
    grid->addWidget(lookIn, 0, 0);
    grid->addWidget(m_folderBox, 0, 1);
    grid->addWidget(up, 0, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    auto* name = new QLabel(m_mode == Mode::Folder ? tr("&Folder:") : tr("File &name:"), this);
    name->setBuddy(m_nameBox);
    grid->addWidget(name, 2, 0);
    grid->addWidget(m_nameBox, 2, 1);
    auto* type = new QLabel(tr("Files of &type:"), this);
    type->setBuddy(m_typeBox);
    grid->addWidget(type, 3, 0);
    grid->addWidget(m_typeBox, 3, 1);
    grid->addWidget(buttons, 2, 2, 2, 1);
    grid->addWidget(m_status, 4, 0, 1, 3);
    // Folder mode hides the type row, as no filters apply to folders.
    type->setVisible(m_mode != Mode::Folder);
    m_typeBox->setVisible(m_mode != Mode::Folder);

    connect(m_folderBox, &QLineEdit::returnPressed, this, &FileBrowserDialog::followFolderBox);
    connect(up, &QToolButton::clicked, this, &FileBrowserDialog::goUp);
    connect(m_list, &QListView::activated, this, &FileBrowserDialog::activate);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileBrowserDialog::showSelection);
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, &FileBrowserDialog::applyFilter);
    connect(buttons, &QDialogButtonBox::accepted, this, &FileBrowserDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FileBrowserDialog::reject);
    auto* back = new QShortcut(QKeySequence(Qt::Key_Backspace), m_list);
    // WidgetShortcut keeps Backspace bound to the list alone, so it still edits text in the two
    // line edits.
    back->setContext(Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, this, &FileBrowserDialog::goUp);
    m_nameBox->setFocus();
}

void FileBrowserDialog::setFolder(const QString& folderText) {
    // Tries the requested folder, then home, then the root; the first that is a folder and that
    // the model can list wins. The folder box then shows whatever folder the model ends up with.
    for (const std::string& folder :
         {cleaned(pathBytes(folderText)), homeFolder(), std::string("/")})
        if (!folder.empty() && isFolderPath(folder) && m_model->setFolder(folder))
            break;
    m_folderBox->setText(shownPath(m_model->folder()));
}

QString FileBrowserDialog::folder() const {
    return pathText(m_model->folder());
}

void FileBrowserDialog::setNameFilters(const QStringList& filters, int selected) {
    m_filters = filters;
    // Blocks currentIndexChanged while the combo box is refilled, so applyFilter runs once,
    // explicitly, below.
    const QSignalBlocker quiet(m_typeBox);
    m_typeBox->clear();
    for (const QString& filter : filters)
        m_typeBox->addItem(descriptionOf(filter));
    // An index out of range falls back to 0: selected 3 with two filters shows the first.
    m_typeBox->setCurrentIndex(selected >= 0 && selected < filters.size() ? selected : 0);
    applyFilter(m_typeBox->currentIndex());
}

QString FileBrowserDialog::selectedNameFilter() const {
    // value() gives an empty string for index -1, when there are no filters.
    return m_filters.value(m_typeBox->currentIndex());
}

void FileBrowserDialog::proposeName(const QString& nameOrPath) {
    // "/tmp/a.txt" lists /tmp and proposes "a.txt"; "/a.txt" lists "/". For "a.txt" slash is -1,
    // so the folder stays and mid(0) keeps the whole text.
    const qsizetype slash = nameOrPath.lastIndexOf(u'/');
    if (slash >= 0)
        setFolder(slash == 0 ? QStringLiteral("/") : nameOrPath.left(slash));
    m_nameBox->setText(nameOrPath.mid(slash + 1));
}

QString FileBrowserDialog::proposedName() const {
    return m_nameBox->text();
}

void FileBrowserDialog::setReplaceQuestion(std::function<bool(const QString&)> mayReplace) {
    m_mayReplace = std::move(mayReplace);
}

void FileBrowserDialog::enterFolder(const std::string& folder) {
    // On failure the listed folder stays, and the status line shows the model's error number as
    // system text.
    if (!m_model->setFolder(folder)) {
        tell(shownPath(folder) + QStringLiteral(": ") +
             QString::fromLocal8Bit(std::strerror(m_model->error())));
        return;
    }
    tell({});
    m_folderBox->setText(shownPath(folder));
    // The name box is cleared only while it still shows the old folder's selection. A name the
    // user typed survives the change of folder.
    if (!m_selectedNames.empty() && m_nameBox->text() == m_selectionText)
        m_nameBox->clear();
    m_selectedNames.clear();
    m_selectionText.clear();
}

void FileBrowserDialog::goUp() {
    enterFolder(parentOf(m_model->folder()));
}

void FileBrowserDialog::followFolderBox() {
    const QString text = m_folderBox->text();
    if (text == shownPath(m_model->folder()))
        return; // unchanged: the listed folder's own bytes stay
    // Typed text is resolved against the listed folder, so relative text and "~" also work here.
    const std::string folder = resolve(pathBytes(text));
    if (isFolderPath(folder))
        enterFolder(folder);
    else
        tell(text + tr(": no such folder"));
}

void FileBrowserDialog::showSelection() {
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Sorted so that the names follow list order, not the order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    QStringList texts;
    for (const QModelIndex& row : rows) {
        const FolderEntry& entry = m_model->entry(row.row());
        // In file modes only files count, in Folder mode only folders. If nothing eligible is
        // selected, the name box and the kept selection stay as they were.
        if (entry.isFolder == (m_mode == Mode::Folder)) {
            names.push_back(entry.name);
            texts.append(shownPath(entry.name));
        }
    }
    if (names.empty())
        return;
    m_selectedNames = std::move(names);
    // One name is shown bare; several are quoted and joined, as "a" "b", the form typedNames
    // splits again.
    m_selectionText =
        texts.size() == 1 ? texts.front() : u'"' + texts.join(QStringLiteral("\" \"")) + u'"';
    m_nameBox->setText(m_selectionText);
}

void FileBrowserDialog::activate(const QModelIndex& index) {
    const FolderEntry& entry = m_model->entry(index.row());
    // A folder is entered. A file runs accept with the name box as showSelection filled it.
    if (entry.isFolder)
        enterFolder(joined(m_model->folder(), entry.name));
    else
        accept();
}

void FileBrowserDialog::applyFilter(int index) {
    m_model->setPatterns(patternsOf(m_filters.value(index)));
}

std::vector<std::string> FileBrowserDialog::typedNames() const {
    const QString text = m_nameBox->text();
    if (text.isEmpty())
        return {};
    // Outside OpenMany, or without a leading quote, the whole text is one name, spaces and quotes
    // included.
    if (m_mode != Mode::OpenMany || !text.startsWith(u'"'))
        return {pathBytes(text)};
    std::vector<std::string> names;
    // Splitting "a" "b" (with its quotes) on the quote mark gives "", "a", " ", "b", "". The names
    // sit at the odd positions.
    const QStringList parts = text.split(u'"');
    for (qsizetype i = 1; i < parts.size(); i += 2) // the quoted parts
        if (!parts.at(i).isEmpty())
            names.push_back(pathBytes(parts.at(i)));
    return names;
}

std::string FileBrowserDialog::resolve(const std::string& typed) const {
    // Absolute text stays absolute; "~" and "~/x" go below the home folder; anything else is
    // joined to the listed folder. All are cleaned, so "../x" climbs one level.
    if (typed.starts_with('/'))
        return cleaned(typed);
    if (typed == "~" || typed.starts_with("~/"))
        return cleaned(homeFolder() + typed.substr(1));
    return cleaned(joined(m_model->folder(), typed));
}

void FileBrowserDialog::accept() {
    tell({});
    std::vector<std::string> paths;
    // The selected names' bytes are used only while the name box still shows exactly the text
    // showSelection put there. Any edit switches to the typed text.
    const bool fromSelection = !m_selectedNames.empty() && m_nameBox->text() == m_selectionText;
    if (fromSelection) {
        for (const std::string& name : m_selectedNames)
            paths.push_back(joined(m_model->folder(), name));
    } else if (const QString typed = m_nameBox->text();
               m_mode != Mode::Folder &&
               typed.contains(QRegularExpression(QStringLiteral("[*?]")))) {
        // A pattern typed as a name lists what it matches, as the system's
        // dialogs do.
        m_model->setPatterns(typed.split(u' ', Qt::SkipEmptyParts));
        return;
    } else {
        for (const std::string& name : typedNames())
            paths.push_back(resolve(name));
    }
    // With nothing to choose, Folder mode takes the listed folder, and the other modes do nothing.
    if (paths.empty()) {
        if (m_mode == Mode::Folder)
            finish({m_model->folder()});
        return;
    }
    choose(paths);
}

void FileBrowserDialog::choose(const std::vector<std::string>& paths) {
    // accept returns before calling with an empty list, so front() always has an element.
    const std::string& first = paths.front();
    if (m_mode == Mode::Folder) {
        if (isFolderPath(first))
            finish({first});
        else
            tell(shownPath(first) + tr(": no such folder"));
        return;
    }
    // In the file modes, a single folder path changes to that folder instead of choosing it.
    if (paths.size() == 1 && isFolderPath(first)) {
        m_nameBox->clear();
        enterFolder(first);
        return;
    }
    if (m_mode == Mode::Save) {
        // Save asks only when the file exists and a question is set. A false answer keeps the
        // dialog open.
        if (pathExists(first) && m_mayReplace && !m_mayReplace(shownPath(first)))
            return;
    } else if (m_mustExist) {
        // Each path is checked, and the first missing one is reported and nothing is chosen.
        for (const std::string& path : paths)
            if (!pathExists(path)) {
                tell(shownPath(path) + tr(": file not found"));
                return;
            }
    }
    finish(paths);
}

void FileBrowserDialog::finish(const std::vector<std::string>& paths) {
    // The chosen paths are turned into path texts before QDialog::accept closes the dialog as
    // accepted.
    m_chosen.clear();
    for (const std::string& path : paths)
        m_chosen.append(pathText(path));
    QDialog::accept();
}

void FileBrowserDialog::tell(const QString& text) {
    // The status label was set to plain text, so names with "<" show as typed.
    m_status->setText(text);
}

} // namespace kel
