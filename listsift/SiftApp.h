#pragma once

#include "SiftServices.h"

#include <QObject>
#include <memory>

namespace kel {

class Form1;
class Form11;
class Form2;
class Form3;

// Kelsieve: the filter window, the second filter window and the two
// information windows, and how they meet. The filter windows exist from
// the start; the information windows are loaded when first shown.
class SiftApp : public QObject {
    Q_OBJECT

public:
    explicit SiftApp(SiftServices services, QObject* parent = nullptr);
    ~SiftApp() override;

    const SiftServices& services() const { return m_services; }
    DialogHost& dialogs() const { return *m_services.dialogs; }

    Form1* form1() const { return m_form1.get(); }
    Form11* form11() const { return m_form11.get(); }
    // Loaded on first use.
    Form2* about();
    Form3* links();
    Form2* loadedAbout() const { return m_about.get(); }
    Form3* loadedLinks() const { return m_links.get(); }

    void showAbout();
    void showLinks();
    // Hidden, not closed: a filter window became active.
    void hideInformationWindows();
    // Shows the one filter window in place of the other.
    void showForm11();
    void showForm1();

    void openLink(const QUrl& url) const;

    // Asks "Are you sure to quit?"; on OK every window closes, the runs
    // stop and quitRequested() is emitted. Tells whether it was OK.
    bool confirmQuit();
    bool isQuitting() const { return m_quitting; }

signals:
    void quitRequested();

private:
    SiftServices m_services;
    bool m_quitting = false;
    std::unique_ptr<Form2> m_about;
    std::unique_ptr<Form3> m_links;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form11> m_form11;
};

} // namespace kel
