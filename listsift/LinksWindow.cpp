// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinksWindow.h"

#include "FilterWindow.h"
#include "ListWindowBase.h"
#include "SiftApp.h"
#include "SiftArt.h"
#include "weblinks/LinkOpener.h"
#include "weblinks/TextFetcher.h"
#include "xpbutton/XpButton.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace kel {

namespace {
// Object names in the order of the Link enum, which linkButton casts to an index into m_buttons;
// captions, headings and connections below use the same order.
const char* const kButtonNames[4] = {"kelquestButton", "kelvaneButton", "homePageButton",
                                     "supportButton"};
} // namespace

// A top-level window kept above others. Its icon is taken from the filter window, so that window
// must exist before this one is built.
LinksWindow::LinksWindow(SiftApp& app)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_app(app) {
    setObjectName(QStringLiteral("LinksWindow"));
    art::usePanelInk(*this);
    setWindowTitle(ListWindowBase::caption());
    setWindowIcon(app.filterWindow()->windowIcon());
    const VendorLinks& links = app.services().links;

    m_descriptionLabel = new QLabel(description(), this);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed width gives the word-wrapped description a set line length; the window's size then
    // follows from SetFixedSize below.
    m_descriptionLabel->setFixedWidth(fontMetrics().averageCharWidth() * 62);

    // The last two buttons show the home page address and the support address as their captions.
    const QString captions[4] = {QStringLiteral("Kelquest"), QStringLiteral("Kelvane"),
                                 links.webAddress, links.supportMail};
    const QString headings[4] = {tr("Search the Internet for addresses:"),
                                 tr("Extract addresses from your files:"), tr("Home page:"),
                                 tr("Technical support:")};
    // Every button gets the widest size hint plus 16. Example: hints of 90, 120, 200 and 150
    // pixels give 216 for each; the height is at least 28 or a text line plus 12.
    int width = 0;
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new XpButton(QString::fromUtf8(kButtonNames[i]), this);
        m_buttons[i]->setCaption(captions[i]);
        width = qMax(width, m_buttons[i]->sizeHint().width() + 16);
    }
    // The download and mail addresses are captured when the window is built; the home page button
    // instead reads the services each time it is clicked.
    connect(m_buttons[0], &XpButton::clicked, this,
            [this, url = links.kelquestDownload] { m_app.openLink(url); });
    connect(m_buttons[1], &XpButton::clicked, this,
            [this, url = links.kelvaneDownload] { m_app.openLink(url); });
    connect(m_buttons[2], &XpButton::clicked, this, &LinksWindow::openHomePage);
    connect(m_buttons[3], &XpButton::clicked, this,
            [this, url = VendorLinks::mailTo(links.supportMail)] { m_app.openLink(url); });

    auto* actions = new QVBoxLayout;
    actions->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* heading = new QLabel(headings[i], this);
        heading->setBuddy(m_buttons[i]);
        m_buttons[i]->setFixedSize(width, qMax(28, fontMetrics().height() + 12));
        if (i > 0)
            actions->addSpacing(14);
        actions->addWidget(heading);
        actions->addWidget(m_buttons[i]);
    }
    actions->addStretch();

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(20, 18, 20, 18);
    root->setSpacing(24);
    root->addWidget(m_descriptionLabel, 0, Qt::AlignTop);
    root->addLayout(actions);
    // The window takes its layout's size and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

LinksWindow::~LinksWindow() = default;

// Does nothing without a fetcher; otherwise openFetchedLink fetches the home page document and
// opens the result through the services' openUrl.
void LinksWindow::openHomePage() {
    const SiftServices& services = m_app.services();
    if (!services.fetcher)
        return;
    openFetchedLink(*services.fetcher, services.links.homePageDocument, services.openUrl);
}

QString LinksWindow::description() const {
    const VendorLinks& links = m_app.services().links;
    return tr("<p><b style=\"font-size:large\">Kelsieve 1.58</b><br>Released 05/28/2003</p>"
              "<p><b>Systems:</b> Windows 95, 98, Me, XP, NT and 2000.<br>"
              "<b>Needs:</b> 16 MB of memory, a 100 MHz Pentium and 10 MB of free disk "
              "space.</p>"
              "<p>Kelsieve rebuilds your address-list files: it finds the duplicate addresses "
              "and removes them by itself.</p>"
              "<p>It handles only files with one address on each line. Both of our other "
              "programs, Kelquest and Kelvane, export such files. Turn Word or Excel files "
              "into text files first.</p>"
              "<p>Do you want to search for addresses directly on the Internet? Download "
              "<b>Kelquest</b> with the button at the right.<br>"
              "Do you want to extract addresses from files of other formats? Download "
              "<b>Kelvane</b> with the button at the right.</p>"
              "<p><b>Technical support:</b> %1<br>"
              "<b>Developer information:</b> %2</p>"
              "<p><b>Home page:</b> the button at the right always leads to our current "
              "site.</p>")
        .arg(links.supportMail.toHtmlEscaped(), links.copyright.toHtmlEscaped());
}

void LinksWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    art::paintBackground(p, rect());
}

// Escape closes the window; other keys go to QWidget.
void LinksWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kel
