#include "SiftApp.h"

#include "FilterWindow.h"
#include "CompareWindow.h"
#include "AboutWindow.h"
#include "LinksWindow.h"
#include "dialogs/DialogHost.h"

namespace kel {

SiftApp::SiftApp(SiftServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_filterWindow(std::make_unique<FilterWindow>(*this)),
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
    window->show();
    window->raise();
    window->activateWindow();
}

void SiftApp::showLinks() {
    LinksWindow* window = links();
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
    m_compareWindow->move(m_filterWindow->pos());
    m_compareWindow->show();
    m_compareWindow->raise();
    m_compareWindow->activateWindow();
    m_filterWindow->hide();
}

void SiftApp::showFilterWindow() {
    m_filterWindow->move(m_compareWindow->pos());
    m_filterWindow->show();
    m_filterWindow->raise();
    m_filterWindow->activateWindow();
    m_compareWindow->hide();
}

void SiftApp::openLink(const QUrl& url) const {
    if (m_services.openUrl)
        m_services.openUrl(url);
}

bool SiftApp::confirmQuit() {
    if (m_quitting)
        return true;
    if (!dialogs().ask(QStringLiteral("Are you sure to quit?")))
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
