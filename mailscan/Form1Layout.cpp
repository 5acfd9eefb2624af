// Building the main window's controls at their places.
#include "Form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QWindow>

#include "ImageControl.h"
#include "ToolbarButton.h"
#include "WindowArt.h"

namespace kel {

namespace {

// Every control's font comes from here: one family, sized in pixels rather than points, so text
// matches the fixed pixel geometry used for placement.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Creates a label owned by parent with its name, place and font. The pointer is returned so
// callers can keep it, as the counters do, or style it, as the grey caption does; Qt's parent
// frees it.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                  int pixelSize = 11, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(uiFont(pixelSize, bold));
    return label;
}

// Order matters: index k names filter box m_text3[k] as its placeholder and accessible name. It
// also matches kFilterHints[k] in the hover hints and options.filters[k] when the options are
// copied to the session.
const char* const kFilterCaptions[4] = {"Keep only these domains", "Remove these domains",
                                        "Keep only these names", "Remove these names"};
// Row i captions counter label m_counters[i]. showCounters writes the six numbers to rows 0 to 5
// and the start, last change and elapsed times to rows 6, 7 and 8.
const char* const kCounterCaptions[9] = {"Total files:",   "Processed files:", "Files in queue:",
                                         "Emails found:",  "Duplicate finds:", "Filtered out:",
                                         "Started:",       "Last start or end:", "Elapsed time:"};

} // namespace

// Creates one button per toolbar entry and stores it at the entry's own index. That index is also
// the number Picture1_Click and Picture1_MouseMove receive, so commands are chosen by it and not
// by creation order.
void Form1::buildToolbar() {
    for (const ToolbarEntry& info : toolbarEntries()) {
        auto* button = new ToolbarButton(info, this);
        connect(button, &ToolbarButton::clicked, this, &Form1::Picture1_Click);
        connect(button, &ToolbarButton::mouseMoved, this, &Form1::Picture1_MouseMove);
        m_buttons[static_cast<std::size_t>(info.index)] = button;
    }
    // Tab order follows the reading order: menu, queue tools, run tools, icons.
    const int order[] = {2, 5, 6, 7, 8, 9, 20, 16, 17, 18, 10, 13, 15, 12, 11, 19, 14, 3, 4, 0, 1};
    // Chains neighbours pairwise from i = 1, so the 21 indexes give 20 links; every index named in
    // order must already hold a button from the loop above.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(m_buttons[order[i - 1]], m_buttons[order[i]]);
}

// Creates the three lists: index 0 shows found addresses, 1 the queue and 2 processed files. The
// other files reach them through m_lists by the same numbers.
void Form1::buildLists() {
    // Entries follow the list index: the found list sits lowest, the queue list on the right under
    // the options, and the processed list just above the found list.
    const QRect geometry[3] = {{22, 410, 364, 128}, {165, 180, 395, 102}, {22, 304, 364, 86}};
    const char* const captions[3] = {"Found email addresses", "Files in queue", "Processed files"};
    const QRect captionAt[3] = {{24, 393, 300, 16}, {183, 163, 300, 16}, {24, 287, 300, 16}};
    for (int i = 0; i < 3; ++i) {
        auto* list = new QListView(this);
        list->setObjectName(QStringLiteral("List1_%1").arg(i));
        list->setGeometry(geometry[i]);
        list->setUniformItemSizes(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only the queue list lets several rows be selected at once; the found and processed lists
        // keep one current row, which the scroll buttons move.
        list->setSelectionMode(i == 1 ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
        list->setFont(uiFont(11));
        list->setTextElideMode(Qt::ElideMiddle); // paths keep both ends; the tooltip has it whole
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setAccessibleName(QString::fromUtf8(captions[i]));
        // A list's mouse events land on its viewport, not on the list itself, so tracking and the
        // filter go there. hintFor and eventFilter compare against these viewports for the hover
        // counts and the right-click export.
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
        m_lists[i] = list;
        makeLabel(this, QStringLiteral("List1Caption_%1").arg(i), QString::fromUtf8(captions[i]),
                  captionAt[i], 11, true);
    }
}

// Builds the extensions box and, over the same area, the hidden result-filter panel with four
// boxes; the tabs made in buildImages switch which of the two the user sees.
void Form1::buildOptions() {
    makeLabel(this, QStringLiteral("QueueToolsCaption"), QStringLiteral("Add to the queue"), {24, 165, 134, 16},
              11, true);
    m_text4 = new QLineEdit(this);
    m_text4->setObjectName(QStringLiteral("Text4"));
    m_text4->setGeometry(170, 110, 390, 22);
    m_text4->setAccessibleName(QStringLiteral("File extensions to search"));
    m_text4->setMouseTracking(true);
    // The filter lets eventFilter turn pointer moves over the box into the extensions hint.
    m_text4->installEventFilter(this);
    makeLabel(this, QStringLiteral("Text4Caption"),
              QStringLiteral("File extensions to search, separated by commas"), {170, 134, 390, 16}, 10)
        ->setStyleSheet(QStringLiteral("color: #5a6b85"));

    // The panel is a plain widget filled with its own light colour, so once shown and raised it
    // hides the extensions box and pencil that lie beneath it.
    m_picture3 = new QWidget(this);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setGeometry(148, 104, 444, 51);
    m_picture3->setAutoFillBackground(true);
    QPalette pal = m_picture3->palette();
    pal.setColor(QPalette::Window, QColor(0xf8, 0xfa, 0xfd));
    m_picture3->setPalette(pal);
    // Lays the boxes out two by two: k % 2 picks a column 220 apart and k / 2 a row 25 apart. For
    // example, k = 3 sits at x 224, y 27, with its pencil at y 30 and its box at x 242.
    for (int k = 0; k < 4; ++k) {
        const int x = 4 + (k % 2) * 220;
        const int y = 2 + (k / 2) * 25;
        auto* icon = new ImageControl(QStringLiteral("Image21_%1").arg(k), {x, y + 3, 14, 14},
                                      [](QPainter& p, const ImageControl& c) { art::paintPencil(p, c.rect()); },
                                      m_picture3);
        connect(icon, &ImageControl::hovered, this, [this, icon] { hintFor(icon); });
        // The lambda reads m_text3[k] only when clicked, after the loop has stored the box below,
        // so connecting before the assignment works.
        connect(icon, &ImageControl::clicked, this, [this, k] { m_text3[k]->setFocus(); });
        m_image21[k] = icon;
        auto* box = new QLineEdit(m_picture3);
        box->setObjectName(QStringLiteral("Text3_%1").arg(k));
        box->setGeometry(x + 18, y, 196, 22);
        box->setPlaceholderText(QString::fromUtf8(kFilterCaptions[k]));
        box->setAccessibleName(QString::fromUtf8(kFilterCaptions[k]));
        box->setMouseTracking(true);
        box->installEventFilter(this);
        m_text3[k] = box;
    }
    // Hidden at first, so the general options tab starts as the active one; the tab painters read
    // this visibility.
    m_picture3->hide();
}

// Lays out the nine counter rows 25 pixels apart from y 308, so the last row sits at y 508;
// captions go on the left, value labels on the right.
void Form1::buildCounters() {
    for (int i = 0; i < 9; ++i) {
        const int y = 308 + i * 25;
        makeLabel(this, QStringLiteral("Label1Caption_%1").arg(i), QString::fromUtf8(kCounterCaptions[i]),
                  {448, y, 140, 20}, 11);
        // Value labels start empty; showCounters fills them while counters are shown, or clears
        // all nine otherwise. Mouse selection lets the user copy a number.
        m_counters[i] = makeLabel(this, QStringLiteral("Label1_%1").arg(i), {}, {590, y, 146, 20}, 11, true);
        m_counters[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // The status line doubles as the hint line: showHint writes every hover and status text here,
    // starting with this tagline.
    m_status = makeLabel(this, QStringLiteral("Label3"),
                         QStringLiteral("Kelvane - Extract all email addresses from Internet Temporary Files."),
                         {150, 64, 592, 18}, 11);
    m_status->setStyleSheet(QStringLiteral("color: #1d3a6b"));
}

// Creates the painted pictures. Each painter runs at paint time and reads the control's rect and
// picture number, so one drawing function serves every size and state.
void Form1::buildImages() {
    using art::paintTab;
    m_image13 = new ImageControl(QStringLiteral("Image13"), {10, 8, 134, 46},
                                 [](QPainter& p, const ImageControl& c) { art::paintLogo(p, c.rect()); }, this);
    m_image20 = new ImageControl(QStringLiteral("Image20"), {150, 2, 560, 27},
                                 [](QPainter& p, const ImageControl& c) { art::paintDragHandle(p, c.rect()); },
                                 this);
    // Both tab painters read m_picture3's visibility when they paint, so buildOptions must have
    // created it before the first paint. Both tabs are repainted whenever that visibility changes.
    m_image14 = new ImageControl(QStringLiteral("Image14"), {150, 86, 130, 18},
                                 [this](QPainter& p, const ImageControl& c) {
                                     paintTab(p, c.rect(), QStringLiteral("General options"), !m_picture3->isVisible());
                                 },
                                 this);
    m_image15 = new ImageControl(QStringLiteral("Image15"), {282, 86, 130, 18},
                                 [this](QPainter& p, const ImageControl& c) {
                                     paintTab(p, c.rect(), QStringLiteral("Result filters"), m_picture3->isVisible());
                                 },
                                 this);
    m_image18 = new ImageControl(QStringLiteral("Image18"), {152, 114, 14, 14},
                                 [](QPainter& p, const ImageControl& c) { art::paintPencil(p, c.rect()); }, this);
    m_image4 = new ImageControl(QStringLiteral("Image4"), {165, 164, 14, 14},
                                [](QPainter& p, const ImageControl& c) { art::paintQueueIcon(p, c.rect()); }, this);
    // The magnifier and the busy animation stay hidden until start shows them for a run; finish
    // hides them again.
    m_image22 = new ImageControl(QStringLiteral("Image22"), {28, 104, 52, 52},
                                 [](QPainter& p, const ImageControl& c) { art::paintMagnifier(p, c.rect()); }, this);
    m_picture5 = new ImageControl(QStringLiteral("Picture5"), {92, 104, 52, 52},
                                  [](QPainter& p, const ImageControl& c) {
                                      art::paintBusyFrame(p, c.rect(), c.picture());
                                  },
                                  this);
    m_image22->hide();
    m_picture5->hide();
    // The underline's place is written in the units that underlineLeft and Timer1_Timer use, then
    // divided by kTwipsPerPixel. Its top of 870 equals kUnderlineTop, so the timer only moves it
    // sideways.
    m_fuyou = new ImageControl(QStringLiteral("fuyou"), {2685 / kTwipsPerPixel, 870 / kTwipsPerPixel, 44, 4},
                               [](QPainter& p, const ImageControl& c) { art::paintUnderline(p, c.rect()); }, this);

    // Button p moves list kScrollList[p]: the first pair sit at the top and bottom of the queue
    // list, the next pair at the processed list, the last pair at the found list.
    const QRect scrollAt[6] = {{566, 180, 16, 16}, {566, 266, 16, 16}, {390, 304, 14, 14},
                               {390, 376, 14, 14}, {390, 410, 14, 14}, {390, 524, 14, 14}};
    for (int p = 0; p < 6; ++p) {
        auto* button = new ImageControl(QStringLiteral("Picture6_%1").arg(p), scrollAt[p],
                                        [](QPainter& painter, const ImageControl& c) {
                                            art::paintScrollButton(painter, c.rect(), c.picture());
                                        },
                                        this);
        // Even buttons step up and show picture 0, odd ones step down and show picture 2;
        // scrollPressed swaps in picture 1 or 3 while the button is held.
        button->setPicture(p % 2 == 0 ? 0 : 2);
        // The mouse buttons are ignored, so any button starts scrolling. Release always stops it,
        // because ImageControl emits released even outside itself.
        connect(button, &ImageControl::pressed, this, [this, p](Qt::MouseButtons) { scrollPressed(p); });
        connect(button, &ImageControl::released, this, [this, p] { scrollReleased(p); });
        m_picture6[p] = button;
    }

    // Only these five pictures give hints; the handle, magnifier, animation, underline and scroll
    // buttons give none.
    for (ImageControl* image : {m_image13, m_image14, m_image15, m_image18, m_image4})
        connect(image, &ImageControl::hovered, this, [this, image] { hintFor(image); });
    connect(m_image14, &ImageControl::clicked, this, [this] {
        m_picture3->hide();
        m_image14->update();
        m_image15->update();
    });
    connect(m_image15, &ImageControl::clicked, this, [this] {
        m_picture3->show();
        // raise puts the panel above siblings inside its area, such as the extensions box and its
        // pencil.
        m_picture3->raise();
        m_image14->update();
        m_image15->update();
    });
    connect(m_image18, &ImageControl::clicked, this, [this] { m_text4->setFocus(); });
    connect(m_image20, &ImageControl::pressed, this, [this](Qt::MouseButtons buttons) {
        // Only a press with the left button alone drags. The window system performs the move, and
        // before the native window exists there is nothing to move.
        if (buttons == Qt::LeftButton && windowHandle() != nullptr)
            windowHandle()->startSystemMove();
    });
}

// Timer1 animates the underline every 50 ms from the start, and start pauses it during a run.
// Timer2 drives the busy animation every 750 ms, but only between start and finish.
void Form1::buildTimers() {
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(50);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    m_timer1->start();
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(750);
    connect(m_timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
    // Each scroll button gets one repeat timer. scrollPressed starts it and scrollReleased stops
    // it, and meanwhile it steps the list every 120 ms.
    for (int p = 0; p < 6; ++p) {
        m_timer3[p] = new QTimer(this);
        m_timer3[p]->setObjectName(QStringLiteral("Timer3_%1").arg(p));
        m_timer3[p]->setInterval(120);
        connect(m_timer3[p], &QTimer::timeout, this, [this, p] { Timer3_Timer(p); });
    }
}

} // namespace kel
