// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window's controls at their places.
#include "BusyAnimation.h"
#include "ImageControl.h"
#include "ListScrollButtons.h"
#include "MainWindow.h"
#include "MenuUnderline.h"
#include "SearchControl.h"
#include "ToolbarButton.h"
#include "WindowArt.h"
#include "desktop/UniformListView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <limits>

namespace kel {

namespace {

// Option texts are the user's lists (thousands of domains, say): a line
// edit's own limit of 32,767 characters would cut them silently.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

// Sizes are in pixels, so text fits the fixed layout whatever the screen's point scaling is.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// By default a label is 11 px and not bold. Labels are parented, so the parent owns them.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                  int pixelSize = 11, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(uiFont(pixelSize, bold));
    return label;
}

// QT_TRANSLATE_NOOP only marks the texts for translation under the kel::MainWindow context. tr()
// translates them where they are used. The order matches kFilterNames and m_filterEdits.
const char* const kFilterCaptions[4] = {
    QT_TRANSLATE_NOOP("kel::MainWindow", "Keep only these domains"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Remove these domains"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Keep only these names"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Remove these names")};
const char* const kFilterNames[4] = {"keepDomains", "removeDomains", "keepNames", "removeNames"};
// The order must follow the Counter enum, because counterLabel indexes m_counterLabels by the
// enum's value.
const char* const kCounterNames[MainWindow::kCounters] = {
    "totalFiles",  "processedFiles", "queuedFiles", "emailsFound", "duplicateFinds",
    "filteredOut", "started",        "lastChange",  "elapsed"};
// Which list each scroll button moves.
constexpr MainWindow::View kScrollList[ListScrollButtons::kButtons] = {
    MainWindow::View::Queue,     MainWindow::View::Queue,   MainWindow::View::Processed,
    MainWindow::View::Processed, MainWindow::View::Results, MainWindow::View::Results};
// These captions use the same index as kCounterNames, so both must follow the Counter enum order.
const char* const kCounterCaptions[MainWindow::kCounters] = {
    QT_TRANSLATE_NOOP("kel::MainWindow", "Total files:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Processed files:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Files in queue:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Emails found:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Duplicate finds:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Filtered out:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Started:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Last start or end:"),
    QT_TRANSLATE_NOOP("kel::MainWindow", "Elapsed time:")};

} // namespace

void MainWindow::buildToolbar() {
    // Each button is stored at its command's index, so toolbarButton finds it by command.
    for (const ToolbarEntry& info : toolbarEntries()) {
        auto* button = new ToolbarButton(info, this);
        connect(button, &ToolbarButton::clicked, this, &MainWindow::runCommand);
        connect(button, &ToolbarButton::mouseMoved, this, &MainWindow::toolbarHovered);
        m_buttons[indexOf(info.command)] = button;
    }
    // Tab order follows the reading order: menu, queue tools, run tools, icons.
    using C = ToolbarCommand;
    // This is the tab order. Each pair of neighbours below becomes one setTabOrder link.
    const ToolbarCommand order[] = {C::ShowTagline,
                                    C::ContactUs,
                                    C::Website,
                                    C::Help,
                                    C::About,
                                    C::Quit,
                                    C::InternetTempFiles,
                                    C::AddFiles,
                                    C::AddFolder,
                                    C::DeleteSelected,
                                    C::Start,
                                    C::Resume,
                                    C::Clear,
                                    C::Export,
                                    C::Stop,
                                    C::DefaultExtensions,
                                    C::ImportFileList,
                                    C::ExportProcessed,
                                    C::SortResults,
                                    C::Minimize,
                                    C::Close};
    // Starting at 1 links each button to the one before it. The 21 commands give 20 links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(toolbarButton(order[i - 1]), toolbarButton(order[i]));
}

void MainWindow::buildLists() {
    // The geometries are in View order. Results is 22,410 at the bottom left, the queue is 165,180
    // near the top, and processed is 22,304 between them.
    const QRect geometry[3] = {{22, 410, 364, 128}, {165, 180, 395, 102}, {22, 304, 364, 86}};
    const char* const captions[3] = {QT_TRANSLATE_NOOP("kel::MainWindow", "Found email addresses"),
                                     QT_TRANSLATE_NOOP("kel::MainWindow", "Files in queue"),
                                     QT_TRANSLATE_NOOP("kel::MainWindow", "Processed files")};
    const char* const names[3] = {"resultsView", "queueView", "processedView"};
    const QRect captionAt[3] = {{24, 393, 300, 16}, {183, 163, 300, 16}, {24, 287, 300, 16}};
    for (int i = 0; i < 3; ++i) {
        auto* list = new UniformListView(this);
        list->setObjectName(QString::fromUtf8(names[i]));
        list->setGeometry(geometry[i]);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only the queue (i == 1) takes several rows at once, so Delete Selected can remove many.
        // The other lists select one row.
        list->setSelectionMode(i == 1 ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
        list->setFont(uiFont(11));
        list->setTextElideMode(Qt::ElideMiddle); // paths keep both ends; the tooltip has it whole
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setAccessibleName(tr(captions[i]));
        // Mouse tracking plus the event filter send the viewport's mouse moves to
        // MainWindow::eventFilter even when no button is held.
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
        m_views[i] = list;
        makeLabel(this, QString::fromUtf8(names[i]) + QStringLiteral("Caption"), tr(captions[i]),
                  captionAt[i], 11, true);
    }
    m_resultsMenu = new QMenu(this);
    m_resultsMenu->setObjectName(QStringLiteral("resultsMenu"));
    // Both actions export the found list, as plain text or as CSV.
    m_resultsMenu->addAction(tr("Export the result..."), this,
                             [this] { exportResultsAs(ExportFormat::Text); });
    m_resultsMenu->addAction(tr("Export with counts and first files (CSV)..."), this,
                             [this] { exportResultsAs(ExportFormat::Csv); });
}

void MainWindow::buildOptions() {
    makeLabel(this, QStringLiteral("QueueToolsCaption"), tr("Add to the queue"), {24, 165, 134, 16},
              11, true);
    // The extensions edit lies in the general options area. The filters panel, built below, covers
    // that same area when shown.
    m_extensionsEdit = new QLineEdit(this);
    m_extensionsEdit->setObjectName(QStringLiteral("extensionsEdit"));
    m_extensionsEdit->setGeometry(170, 110, 390, 22);
    m_extensionsEdit->setAccessibleName(tr("File extensions to search"));
    m_extensionsEdit->setMaxLength(kNoLengthLimit);
    m_extensionsEdit->setMouseTracking(true);
    m_extensionsEdit->installEventFilter(this);
    makeLabel(this, QStringLiteral("extensionsCaption"),
              tr("File extensions to search, separated by commas"), {170, 134, 390, 16}, 10)
        ->setStyleSheet(QStringLiteral("color: #5a6b85"));

    m_filtersPanel = new QWidget(this);
    m_filtersPanel->setObjectName(QStringLiteral("filtersPanel"));
    m_filtersPanel->setGeometry(148, 104, 444, 51);
    m_filtersPanel->setAutoFillBackground(true);
    QPalette pal = m_filtersPanel->palette();
    pal.setColor(QPalette::Window, QColor(0xf8, 0xfa, 0xfd));
    m_filtersPanel->setPalette(pal);
    for (int k = 0; k < 4; ++k) {
        // The four filters form a 2×2 grid. k=0 is at (4,2), k=1 at (224,2), k=2 at (4,27) and k=3
        // at (224,27). Each edit starts 18 px right of its pencil icon.
        const int x = 4 + (k % 2) * 220;
        const int y = 2 + (k / 2) * 25;
        auto* icon = new ImageControl(
            QString::fromUtf8(kFilterNames[k]) + QStringLiteral("Icon"), {x, y + 3, 14, 14},
            [](QPainter& p, const ImageControl& c) { art::paintPencil(p, c.rect()); },
            m_filtersPanel);
        connect(icon, &ImageControl::hovered, this, [this, icon] { hintFor(icon); });
        // A click on a pencil moves the keyboard focus to the filter edit beside it.
        connect(icon, &ImageControl::clicked, this, [this, k] { m_filterEdits[k]->setFocus(); });
        m_filterIcons[k] = icon;
        auto* box = new QLineEdit(m_filtersPanel);
        box->setObjectName(QString::fromUtf8(kFilterNames[k]) + QStringLiteral("Edit"));
        box->setGeometry(x + 18, y, 196, 22);
        box->setPlaceholderText(tr(kFilterCaptions[k]));
        box->setAccessibleName(tr(kFilterCaptions[k]));
        box->setMaxLength(kNoLengthLimit);
        box->setMouseTracking(true);
        box->installEventFilter(this);
        m_filterEdits[k] = box;
    }
    // The panel starts hidden, which is the General options tab. The tab images read its
    // visibility to draw which tab is active.
    m_filtersPanel->hide();
}

void MainWindow::buildCounters() {
    for (int i = 0; i < kCounters; ++i) {
        // Rows are 25 px apart from y=308, so the ninth (i=8) sits at 508 and ends at 528, inside
        // the 550-pixel window.
        const int y = 308 + i * 25;
        makeLabel(this, QString::fromUtf8(kCounterNames[i]) + QStringLiteral("Caption"),
                  tr(kCounterCaptions[i]), {448, y, 140, 20}, 11);
        // The count labels start empty. The search control fills them, and the mouse can select
        // them for copying.
        m_counterLabels[i] =
            makeLabel(this, QString::fromUtf8(kCounterNames[i]) + QStringLiteral("Count"), {},
                      {590, y, 146, 20}, 11, true);
        m_counterLabels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // This is the status line's first text. Hints and search messages replace it later.
    m_statusLine =
        makeLabel(this, QStringLiteral("statusLine"),
                  tr("Kelvane - Extract all email addresses from Internet Temporary Files."),
                  {150, 64, 592, 18}, 11);
    m_statusLine->setStyleSheet(QStringLiteral("color: #1d3a6b"));
}

void MainWindow::buildImages() {
    using art::paintTab;
    // Each image draws itself through its paint callback, called with the control's own rectangle.
    m_logo = new ImageControl(
        QStringLiteral("logo"), {10, 8, 134, 46},
        [](QPainter& p, const ImageControl& c) { art::paintLogo(p, c.rect()); }, this);
    // The handle spans most of the top strip. Pressing it starts a window-system move of the
    // frameless window.
    m_dragHandle = new ImageControl(
        QStringLiteral("dragHandle"), {150, 2, 560, 27},
        [](QPainter& p, const ImageControl& c) { art::paintDragHandle(p, c.rect()); }, this);
    m_generalTab = new ImageControl(
        QStringLiteral("generalTab"), {150, 86, 130, 18},
        [this](QPainter& p, const ImageControl& c) {
            // The tabs have no state of their own. Each paint asks whether the filters panel is
            // visible, so both tabs must be repainted when that changes.
            paintTab(p, c.rect(), tr("General options"), !m_filtersPanel->isVisible());
        },
        this);
    m_filtersTab = new ImageControl(
        QStringLiteral("filtersTab"), {282, 86, 130, 18},
        [this](QPainter& p, const ImageControl& c) {
            paintTab(p, c.rect(), tr("Result filters"), m_filtersPanel->isVisible());
        },
        this);
    m_extensionsIcon = new ImageControl(
        QStringLiteral("extensionsIcon"), {152, 114, 14, 14},
        [](QPainter& p, const ImageControl& c) { art::paintPencil(p, c.rect()); }, this);
    m_queueIcon = new ImageControl(
        QStringLiteral("queueIcon"), {165, 164, 14, 14},
        [](QPainter& p, const ImageControl& c) { art::paintQueueIcon(p, c.rect()); }, this);
    // The lambda reads m_search only when it is called, while m_search is created later in the
    // constructor.
    m_busy = new BusyAnimation(this, [this] { m_search->showElapsed(); });
    m_underline = new MenuUnderline(this);
    m_underline->start();
    // kScrollList maps buttons 0–1 to the queue, 2–3 to the processed list and 4–5 to the results.
    m_scrollButtons = new ListScrollButtons(
        this, [this](int button) { return view(kScrollList[static_cast<std::size_t>(button)]); });

    for (ImageControl* image : {m_logo, m_generalTab, m_filtersTab, m_extensionsIcon, m_queueIcon})
        connect(image, &ImageControl::hovered, this, [this, image] { hintFor(image); });
    connect(m_generalTab, &ImageControl::clicked, this, [this] {
        m_filtersPanel->hide();
        m_generalTab->update();
        m_filtersTab->update();
    });
    connect(m_filtersTab, &ImageControl::clicked, this, [this] {
        m_filtersPanel->show();
        // raise puts the panel above the sibling controls it overlaps, including the extensions
        // edit and its pencil.
        m_filtersPanel->raise();
        m_generalTab->update();
        m_filtersTab->update();
    });
    connect(m_extensionsIcon, &ImageControl::clicked, this,
            [this] { m_extensionsEdit->setFocus(); });
    connect(m_dragHandle, &ImageControl::pressed, this, [this](Qt::MouseButtons buttons) {
        // Only a plain left press moves the window. windowHandle can be null before the native
        // window exists, and then the press does nothing.
        if (buttons == Qt::LeftButton && windowHandle() != nullptr)
            windowHandle()->startSystemMove();
    });
}

} // namespace kel
