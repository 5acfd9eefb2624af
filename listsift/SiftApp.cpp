// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiftApp.h"

#include "AboutWindow.h"
#include "CompareWindow.h"
#include "FilterWindow.h"
#include "LinksWindow.h"
#include "dialogs/DialogHost.h"

#include <QScreen>
#include <QWindow>

namespace kel {

SiftApp::SiftApp(SiftServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_filterWindow(std::make_unique<FilterWindow>(*this)),
      m_compareWindow(std::make_unique<CompareWindow>(*this)) {}

SiftApp::~SiftApp() = default;

AboutWindow* SiftApp::about() {
    if (!m_about)
        m_about = std::make_unique<AboutWindow>(*this);
    return m_about.get();
}

LinksWindow* SiftApp::links() {
    if (!m_links)
        m_links = std::make_unique<LinksWindow>(*this);
    return m_links.get();
}

void SiftApp::showAbout() {
    AboutWindow* window = about();
    placeOverListWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void SiftApp::showLinks() {
    LinksWindow* window = links();
    placeOverListWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void SiftApp::hideInformationWindows() {
    if (m_about)
        m_about->hide();
    if (m_links)
        m_links->hide();
}

void SiftApp::showCompareWindow() {
    placeWhere(m_compareWindow.get(), m_filterWindow.get());
    m_compareWindow->show();
    m_compareWindow->raise();
    m_compareWindow->activateWindow();
    m_filterWindow->hide();
}

void SiftApp::showFilterWindow() {
    placeWhere(m_filterWindow.get(), m_compareWindow.get());
    m_filterWindow->show();
    m_filterWindow->raise();
    m_filterWindow->activateWindow();
    m_compareWindow->hide();
}

// The client area's corner, not the frame's: a window not shown yet has no
// frame, so placing it by frame would shift it by the title bar. The place
// is asked of the native window as well: a window hidden earlier keeps the
// geometry it had, so the widget passes nothing on, and the window manager
// would then place it anew, wherever it likes, when it is mapped again.
void SiftApp::placeWhere(QWidget* window, const QWidget* shown) {
    const QRect place(shown->geometry().topLeft(), window->size());
    window->setGeometry(place);
    if (QWindow* native = window->windowHandle())
        native->setGeometry(place);
}

// Centred over the list window that is showing (the one whose button
// opened it), kept on that window's screen.
void SiftApp::placeOverListWindow(QWidget* window) {
    const QWidget* opener = m_compareWindow->isVisible()
                                ? static_cast<QWidget*>(m_compareWindow.get())
                                : m_filterWindow.get();
    QRect area(QPoint(), window->size().expandedTo(window->sizeHint()));
    area.moveCenter(opener->geometry().center());
    if (const QScreen* screen = opener->screen()) {
        const QRect room = screen->availableGeometry();
        area.moveLeft(
            qBound(room.left(), area.left(), qMax(room.left(), room.right() - area.width())));
        area.moveTop(
            qBound(room.top(), area.top(), qMax(room.top(), room.bottom() - area.height())));
    }
    window->move(area.topLeft());
}

void SiftApp::openLink(const QUrl& url) const {
    if (m_services.openUrl)
        m_services.openUrl(url);
}

bool SiftApp::confirmQuit() {
    if (m_quitting)
        return true;
    if (!dialogs().ask(tr("Are you sure to quit?")))
        return false;
    m_quitting = true;
    m_filterWindow->stopWork();
    m_compareWindow->stopWork();
    m_filterWindow->close();
    m_compareWindow->close();
    if (m_about)
        m_about->close();
    if (m_links)
        m_links->close();
    emit quitRequested();
    return true;
}

} // namespace kel
