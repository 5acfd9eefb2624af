// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindow.h"

#include "FilterWindow.h"
#include "LinkLabel.h"
#include "ListWindowBase.h"
#include "PictureControl.h"
#include "SiftApp.h"
#include "SiftArt.h"
#include "xpbutton/XpButton.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kel {

AboutWindow::AboutWindow(SiftApp& app)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_app(app) {
    setObjectName(QStringLiteral("AboutWindow"));
    art::usePanelInk(*this);
    setWindowTitle(ListWindowBase::caption());
    setWindowIcon(app.filterWindow()->windowIcon());
    // Tracking delivers mouseMoveEvent without a button held; that handler restores the link
    // colors whenever the pointer moves over the window itself.
    setMouseTracking(true);
    const VendorLinks& links = app.services().links;

    auto* logo = new PictureControl(
        QStringLiteral("Logo"),
        [](QPainter& p, QRect area, bool, bool) { art::paintLogo(p, QRectF(area)); }, this);
    // The logo is a square five text lines high, so a font height of 16 pixels gives 80 by 80, and
    // it scales with the font.
    const int side = fontMetrics().height() * 5;
    logo->setSizeHint(QSize(side, side));

    m_productLabel = new QLabel(QStringLiteral("Kelsieve 1.58"), this);
    m_productLabel->setObjectName(QStringLiteral("productLabel"));
    QFont title = m_productLabel->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.6);
    m_productLabel->setFont(title);
    m_copyrightLabel = new QLabel(links.copyright, this);
    m_copyrightLabel->setObjectName(QStringLiteral("copyrightLabel"));

    const QCursor linkCursor = app.filterWindow()->vendorLink()->cursor();
    // The links share the vendor link's cursor, show their target as a tooltip and hand that
    // target to the app's openLink when clicked.
    const auto makeLink = [&](const QString& name, const QString& text, const QUrl& target) {
        auto* label = new LinkLabel(name, text, this);
        label->setCursor(linkCursor);
        label->setToolTip(target.toString());
        // Pointer movement over a label turns it blue; movement over the window's own area resets
        // all labels, which together give a hover effect.
        connect(label, &LinkLabel::pointerMoved, this,
                [label] { label->setTextColor(QColor(0, 0, 255)); });
        connect(label, &LinkLabel::clicked, this, [this, target] { m_app.openLink(target); });
        return label;
    };
    m_links[0] = makeLink(QStringLiteral("productPageLink"),
                          tr("Visit %1 for updates").arg(links.webAddress), links.productPage);
    m_links[1] = makeLink(QStringLiteral("supportLink"),
                          tr("For technical support: %1").arg(links.supportMail),
                          VendorLinks::mailTo(links.supportMail));
    m_links[2] = makeLink(QStringLiteral("feedbackLink"),
                          tr("For feedback issues: %1").arg(links.feedbackMail),
                          VendorLinks::mailTo(links.feedbackMail));
    // All three labels start in the resting color before any pointer movement.
    resetLinkColors();

    m_ok = new XpButton(QStringLiteral("okButton"), this);
    m_ok->setCaption(tr("OK"));
    m_ok->setState(1);
    // The button is at least 90 wide and at least 28 high or the font height plus 12, so a font
    // height of 20 gives 32.
    m_ok->setFixedSize(qMax(90, m_ok->sizeHint().width()), qMax(28, fontMetrics().height() + 12));
    connect(m_ok, &XpButton::clicked, this, &QWidget::close);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(m_productLabel);
    text->addWidget(m_copyrightLabel);
    text->addSpacing(12);
    for (LinkLabel* label : m_links)
        text->addWidget(label);
    text->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_ok);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(14);
    root->addLayout(top, 1);
    root->addLayout(bottom);
    // SetFixedSize pins the window to the layout's size hint, so it cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);
    m_ok->setFocus();
}

AboutWindow::~AboutWindow() = default;

// The color is read from the palette at each call, so a palette change shows at the next reset.
QColor AboutWindow::restingLinkColor() const {
    return palette().color(QPalette::ButtonText);
}

void AboutWindow::resetLinkColors() {
    for (LinkLabel* label : m_links)
        label->setTextColor(restingLinkColor());
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    art::paintBackground(p, rect());
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event) {
    resetLinkColors();
    QWidget::mouseMoveEvent(event);
}

// Escape closes the window; every other key goes to the base class.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kel
