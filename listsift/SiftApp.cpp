#include "SiftApp.h"

#include "Form1.h"
#include "Form11.h"
#include "Form2.h"
#include "Form3.h"
#include "dialogs/DialogHost.h"

namespace kel {

SiftApp::SiftApp(SiftServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_form1(std::make_unique<Form1>(*this)),
      m_form11(std::make_unique<Form11>(*this)) {}

SiftApp::~SiftApp() = default;

Form2* SiftApp::about() {
    if (!m_about)
        m_about = std::make_unique<Form2>(*this);
    return m_about.get();
}

Form3* SiftApp::links() {
    if (!m_links)
        m_links = std::make_unique<Form3>(*this);
    return m_links.get();
}

void SiftApp::showAbout() {
    Form2* window = about();
    window->show();
    window->raise();
    window->activateWindow();
}

void SiftApp::showLinks() {
    Form3* window = links();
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

void SiftApp::showForm11() {
    m_form11->move(m_form1->pos());
    m_form11->show();
    m_form11->raise();
    m_form11->activateWindow();
    m_form1->hide();
}

void SiftApp::showForm1() {
    m_form1->move(m_form11->pos());
    m_form1->show();
    m_form1->raise();
    m_form1->activateWindow();
    m_form11->hide();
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
    m_form1->stopWork();
    m_form11->stopWork();
    m_form1->close();
    m_form11->close();
    if (m_about)
        m_about->close();
    if (m_links)
        m_links->close();
    emit quitRequested();
    return true;
}

} // namespace kel
