#include "FilterWindow.h"

#include "LinkLabel.h"
#include "ListSaver.h"
#include "PictureControl.h"
#include "SiftApp.h"
#include "SiftArt.h"
#include "xpbutton/xpcmdbutton.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPainter>

namespace kel {

namespace {

const QColor kCaptionInk(0x1d, 0x3f, 0x66);
constexpr int kLayoutSlice = 20000; // rows

// Wide enough for the longest caption of either window.
int buttonWidth(const QFontMetrics& metrics) {
    return qMax(120, metrics.horizontalAdvance(QStringLiteral("Select File B")) + 36);
}

} // namespace

FilterWindow::FilterWindow(SiftApp& app, const QString& name) : m_app(app) {
    setObjectName(name);
    setWindowTitle(caption());
    setWindowIcon(art::windowIcon());
    m_saver = new ListSaver(app.dialogs(), this);
}

FilterWindow::~FilterWindow() = default;

DialogHost& FilterWindow::dialogs() const {
    return m_app.dialogs();
}

QWidget* FilterWindow::buildBanner(const QString& subtitle, const QString& switchText,
                                   bool forward) {
    m_image1 = new PictureControl(
        QStringLiteral("Image1"),
        [subtitle](QPainter& p, QRect area, bool, bool) { art::paintBanner(p, area, subtitle); },
        this);
    const QFontMetrics metrics = fontMetrics();
    m_image1->setMinimumHint(QSize(metrics.height() * 20, metrics.height() * 4 + 10));
    m_image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_image2 = new PictureControl(
        QStringLiteral("Image2"),
        [switchText, forward](QPainter& p, QRect area, bool hot, bool focused) {
            art::paintSwitch(p, area, switchText, forward, hot, focused);
        },
        m_image1);
    m_image2->setCursor(Qt::PointingHandCursor);
    m_image2->setFocusPolicy(Qt::StrongFocus);
    m_image2->setToolTip(switchText);
    m_image2->setAccessibleName(switchText);
    QFont bold = font();
    bold.setBold(true);
    const int switchHeight = metrics.height() + 12;
    m_image2->setMinimumHint(QSize(
        QFontMetrics(bold).horizontalAdvance(switchText) + switchHeight * 2 + 8, switchHeight));
    connect(m_image2, &PictureControl::clicked, this, [this] { Image2_Click(); });

    m_label3 = new LinkLabel(QStringLiteral("Label3"), m_app.services().links.copyright, m_image1);
    m_label3->setTextColor(Qt::black);
    m_label3->setToolTip(m_app.services().links.vendorPage.toString());
    connect(m_label3, &LinkLabel::pointerMoved, this,
            [this] { m_label3->setTextColor(QColor(0, 0, 255)); });
    connect(m_image1, &PictureControl::pointerMoved, this,
            [this] { m_label3->setTextColor(Qt::black); });
    connect(m_label3, &LinkLabel::clicked, this,
            [this] { m_app.openLink(m_app.services().links.vendorPage); });

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_image2, 0, Qt::AlignRight);
    right->addStretch();
    right->addWidget(m_label3, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(m_image1);
    row->setContentsMargins(12, 8, 14, 10);
    row->addStretch();
    row->addLayout(right);
    return m_image1;
}

xpcmdbutton* FilterWindow::makeButton(const QString& name, const QString& caption) {
    auto* button = new xpcmdbutton(name, this);
    button->setCaption(caption);
    button->setFixedSize(buttonWidth(fontMetrics()), qMax(28, fontMetrics().height() + 12));
    return button;
}

QListView* FilterWindow::makeList(const QString& name, QAbstractItemModel* model) {
    auto* list = new QListView(this);
    list->setObjectName(name);
    list->setModel(model);
    list->setUniformItemSizes(true);
    // The view lays out every row again after each batch: in slices, so
    // that a list of millions never holds up the window.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(kLayoutSlice);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    return list;
}

QLabel* FilterWindow::makeCaption(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kCaptionInk);
    label->setPalette(p);
    return label;
}

QWidget* FilterWindow::captionRow(const QString& text, QAbstractItemModel* counted,
                                  const QString& countName) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = makeCaption(text);
    caption->setParent(row);
    layout->addWidget(caption);
    layout->addStretch();
    auto* count = new QLabel(QStringLiteral("0"), row);
    count->setObjectName(countName);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = count->palette();
    p.setColor(QPalette::WindowText, QColor(0x4a, 0x62, 0x80));
    count->setPalette(p);
    layout->addWidget(count);
    const auto recount = [count, counted] {
        count->setText(QLocale().toString(counted->rowCount()));
    };
    connect(counted, &QAbstractItemModel::rowsInserted, count, recount);
    connect(counted, &QAbstractItemModel::rowsRemoved, count, recount);
    connect(counted, &QAbstractItemModel::modelReset, count, recount);
    return row;
}

void FilterWindow::addCommonButtons(QBoxLayout* column) {
    xpcmdbutton* help = makeButton(QStringLiteral("Command9"), QStringLiteral("Help"));
    xpcmdbutton* about = makeButton(QStringLiteral("Command10"), QStringLiteral("About"));
    xpcmdbutton* quit = makeButton(QStringLiteral("Command11"), QStringLiteral("Quit"));
    connect(help, &xpcmdbutton::Click, this, [this] { m_app.showLinks(); });
    connect(about, &xpcmdbutton::Click, this, [this] { m_app.showAbout(); });
    connect(quit, &xpcmdbutton::Click, this, &QWidget::close);
    column->addWidget(help);
    column->addWidget(about);
    column->addWidget(quit);
    m_commonButtons = {help, about, quit};
}

void FilterWindow::setTabChain(const QList<QWidget*>& widgets) {
    const QList<QWidget*> chain = widgets + m_commonButtons + QList<QWidget*>{m_image2, m_label3};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    if (!chain.isEmpty())
        chain.first()->setFocus();
}

void FilterWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    art::paintBackground(p, rect());
}

void FilterWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_app.hideInformationWindows();
    QWidget::changeEvent(event);
}

void FilterWindow::closeEvent(QCloseEvent* event) {
    if (m_app.isQuitting() || m_app.confirmQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace kel
