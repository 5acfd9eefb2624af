// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListWindowBase.h"

#include "LinkLabel.h"
#include "ListSaver.h"
#include "PictureControl.h"
#include "SiftApp.h"
#include "SiftArt.h"
#include "desktop/UniformListView.h"
#include "xpbutton/XpButton.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace kel {

namespace {

// The ink of the captions made by makeCaption; it has the same value as the panel ink that
// art::usePanelInk sets for window and button texts.
const QColor kCaptionInk(0x1d, 0x3f, 0x66);

// Wide enough for the longest caption of either window.
int buttonWidth(const QFontMetrics& metrics) {
    // The width is the larger of 120 pixels and the width of this caption plus 36. For example, a
    // caption measuring 100 pixels gives max(120, 136) = 136. Any font where the caption is
    // narrower than 84 pixels still gets 120.
    return qMax(120, metrics.horizontalAdvance(QStringLiteral("Select File B")) + 36);
}

} // namespace

// The saver gets the application's dialog host and this window. The window title and icon are
// fixed here, before any subclass builds its contents.
ListWindowBase::ListWindowBase(SiftApp& app, const QString& name) : m_app(app) {
    setObjectName(name);
    // Sets WindowText and ButtonText to the panel ink, with a paler ink for the disabled group.
    // Children take this palette unless they set their own, as makeCaption and the count label in
    // captionRow do.
    art::usePanelInk(*this);
    setWindowTitle(caption());
    setWindowIcon(art::windowIcon());
    m_saver = new ListSaver(app.dialogs(), this);
}

ListWindowBase::~ListWindowBase() = default;

DialogHost& ListWindowBase::dialogs() const {
    return m_app.dialogs();
}

QWidget* ListWindowBase::buildBanner(const QString& subtitle, const QString& switchText,
                                     bool forward) {
    // The painter lambda captures subtitle by value, because the closure is kept by the control
    // and runs on every repaint, long after this call returns.
    m_banner = new PictureControl(
        QStringLiteral("banner"),
        [subtitle](QPainter& p, QRect area, bool, bool) { art::paintBanner(p, area, subtitle); },
        this);
    const QFontMetrics metrics = fontMetrics();
    // The hint is 20 line heights wide and 4 line heights plus 10 tall. With a 16-pixel line
    // height that is 320 by 74. The fixed vertical policy keeps the banner at that height while
    // the window grows.
    m_banner->setSizeHint(QSize(metrics.height() * 20, metrics.height() * 4 + 10));
    m_banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The switch and the vendor link are children of the banner, not of the window. They sit over
    // the banner's painted picture and are placed by the banner's own layout, built at the end.
    m_windowSwitch = new PictureControl(
        QStringLiteral("windowSwitch"),
        [switchText, forward](QPainter& p, QRect area, bool hot, bool focused) {
            art::paintSwitch(p, area, switchText, forward, hot, focused);
        },
        m_banner);
    m_windowSwitch->setCursor(Qt::PointingHandCursor);
    // Strong focus overrides the NoFocus that the PictureControl constructor sets, so Tab can
    // reach the switch (see setTabChain).
    m_windowSwitch->setFocusPolicy(Qt::StrongFocus);
    m_windowSwitch->setToolTip(switchText);
    m_windowSwitch->setAccessibleName(switchText);
    QFont bold = font();
    bold.setBold(true);
    const int switchHeight = metrics.height() + 12;
    // The width is the bold text width plus twice the switch height plus 8, leaving room for the
    // rounded ends and the chevron that paintSwitch draws. For example, a line height of 16 gives
    // a switch height of 28, and a 90-pixel text gives 90 + 56 + 8 = 154 by 28.
    m_windowSwitch->setSizeHint(QSize(
        QFontMetrics(bold).horizontalAdvance(switchText) + switchHeight * 2 + 8, switchHeight));
    // switchWindow is pure virtual, so each subclass decides which window replaces it.
    connect(m_windowSwitch, &PictureControl::clicked, this, [this] { switchWindow(); });

    m_vendorLink =
        new LinkLabel(QStringLiteral("vendorLink"), m_app.services().links.copyright, m_banner);
    m_vendorLink->setTextColor(Qt::black);
    m_vendorLink->setToolTip(m_app.services().links.vendorPage.toString());
    // The link turns blue when the pointer moves over it. Only a pointer move over the banner
    // outside the link turns it black again.
    connect(m_vendorLink, &LinkLabel::pointerMoved, this,
            [this] { m_vendorLink->setTextColor(QColor(0, 0, 255)); });
    connect(m_banner, &PictureControl::pointerMoved, this,
            [this] { m_vendorLink->setTextColor(Qt::black); });
    connect(m_vendorLink, &LinkLabel::clicked, this,
            [this] { m_app.openLink(m_app.services().links.vendorPage); });

    // The right column stacks the switch at the top and the vendor link at the bottom. The stretch
    // before it in the row pushes the column to the banner's right edge, leaving the left side to
    // the logo and title drawn by paintBanner.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_windowSwitch, 0, Qt::AlignRight);
    right->addStretch();
    right->addWidget(m_vendorLink, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(12, 8, 14, 10);
    row->addStretch();
    row->addLayout(right);
    return m_banner;
}

// A translated caption wider than the English ones widens every button of
// the window alike, so that the column stays even.
XpButton* ListWindowBase::makeButton(const QString& name, const QString& caption) {
    // Ampersands mark mnemonics, so they are stripped before measuring. When a wider caption
    // arrives, every XpButton already made in this window is widened as well. For example, buttons
    // at 136, then a caption measuring 150, gives 186 for all of them. The height is the larger of
    // 28 and the line height plus 12.
    auto* button = new XpButton(name, this);
    button->setCaption(caption);
    QString plain = caption;
    plain.remove(u'&');
    const int width = qMax(buttonWidth(fontMetrics()), fontMetrics().horizontalAdvance(plain) + 36);
    const int height = qMax(28, fontMetrics().height() + 12);
    if (width > m_buttonWidth) {
        m_buttonWidth = width;
        for (XpButton* made : findChildren<XpButton*>(Qt::FindDirectChildrenOnly))
            made->setFixedSize(width, height);
    }
    button->setFixedSize(m_buttonWidth, height);
    return button;
}

ListWindowBase::RunButtons ListWindowBase::makeRunButtons(const QString& startCaption) {
    // Creation order fixes the order in which widths grow. The three buttons call the pure virtual
    // commands, so each subclass supplies what they do.
    const RunButtons buttons{
        makeButton(QStringLiteral("startButton"), startCaption),
        makeButton(QStringLiteral("clearButton"), tr("Clear Result")),
        makeButton(QStringLiteral("saveButton"), tr("Save")),
    };
    connect(buttons.start, &XpButton::clicked, this, &ListWindowBase::startOrStop);
    connect(buttons.clear, &XpButton::clicked, this, &ListWindowBase::clearResults);
    connect(buttons.save, &XpButton::clicked, this, &ListWindowBase::save);
    return buttons;
}

UniformListView* ListWindowBase::makeList(const QString& name, const QString& accessibleName,
                                          QAbstractItemModel* model) {
    // Single selection and no editing make the list read-only. Middle elision keeps both the start
    // and the end of a long path visible. The minimum width is 30 average characters.
    auto* list = new UniformListView(this);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    return list;
}

QLabel* ListWindowBase::makeCaption(const QString& text) {
    auto* label = new QLabel(text, this);
    // Plain text makes the caption show characters such as < or & literally, instead of reading
    // them as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kCaptionInk);
    label->setPalette(p);
    return label;
}

QWidget* ListWindowBase::captionRow(const QString& text, QAbstractItemModel* counted,
                                    const QString& countName) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = makeCaption(text);
    // The label is made as a child of the window and then moved into the row, so it lives and dies
    // with the row.
    caption->setParent(row);
    layout->addWidget(caption);
    layout->addStretch();
    auto* count = new QLabel(QStringLiteral("0"), row);
    count->setObjectName(countName);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for any count, so that a growing count never widens the window.
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QLocale().toString(999999999)));
    QPalette p = count->palette();
    p.setColor(QPalette::WindowText, QColor(0x4a, 0x62, 0x80));
    count->setPalette(p);
    layout->addWidget(count);
    // The count changes only through the three signals below. The label is the connection context,
    // so the connections end when the label is destroyed. QLocale adds digit grouping, for example
    // 12345 becomes "12,345" in an English locale.
    const auto recount = [count, counted] {
        count->setText(QLocale().toString(counted->rowCount()));
    };
    connect(counted, &QAbstractItemModel::rowsInserted, count, recount);
    connect(counted, &QAbstractItemModel::rowsRemoved, count, recount);
    connect(counted, &QAbstractItemModel::modelReset, count, recount);
    return row;
}

// The buttons are remembered in m_commonButtons for setTabChain, so this must run before that
// call. Quit calls close(), which goes through closeEvent and its question.
void ListWindowBase::addCommonButtons(QBoxLayout* column) {
    XpButton* help = makeButton(QStringLiteral("helpButton"), tr("Help"));
    XpButton* about = makeButton(QStringLiteral("aboutButton"), tr("About"));
    XpButton* quit = makeButton(QStringLiteral("quitButton"), tr("Quit"));
    connect(help, &XpButton::clicked, this, [this] { m_app.showLinks(); });
    connect(about, &XpButton::clicked, this, [this] { m_app.showAbout(); });
    connect(quit, &XpButton::clicked, this, &QWidget::close);
    column->addWidget(help);
    column->addWidget(about);
    column->addWidget(quit);
    m_commonButtons = {help, about, quit};
}

void ListWindowBase::setTabChain(const QList<QWidget*>& widgets) {
    // setTabOrder is called once per neighbouring pair. For example, two widgets plus the five
    // fixed ones give six calls. The switch and the link come from buildBanner, which must have
    // run first. With no widgets given, Help takes the focus.
    const QList<QWidget*> chain =
        widgets + m_commonButtons + QList<QWidget*>{m_windowSwitch, m_vendorLink};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    if (!chain.isEmpty())
        chain.first()->setFocus();
}

void ListWindowBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole window is repainted with the gradient and sieve on every paint event. The event's
    // region is not used.
    art::paintBackground(p, rect());
}

void ListWindowBase::changeEvent(QEvent* event) {
    // Only gaining activation hides the information windows. Losing activation to one of them does
    // nothing, so they can be shown over this window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_app.hideInformationWindows();
    QWidget::changeEvent(event);
}

void ListWindowBase::closeEvent(QCloseEvent* event) {
    // Once the application is quitting, confirmQuit closes the windows itself, so those closes
    // pass without a second question. Otherwise the user's answer decides.
    if (m_app.isQuitting() || m_app.confirmQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace kel
