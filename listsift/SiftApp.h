// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SiftServices.h"

#include <QObject>

class QWidget;
#include <memory>

namespace kel {

class FilterWindow;
class CompareWindow;
class AboutWindow;
class LinksWindow;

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

    FilterWindow* filterWindow() const { return m_filterWindow.get(); }
    CompareWindow* compareWindow() const { return m_compareWindow.get(); }
    // Loaded on first use.
    AboutWindow* about();
    LinksWindow* links();
    AboutWindow* loadedAbout() const { return m_about.get(); }
    LinksWindow* loadedLinks() const { return m_links.get(); }

    void showAbout();
    void showLinks();
    // Hidden, not closed: a filter window became active.
    void hideInformationWindows();
    // Shows the one filter window in place of the other.
    void showCompareWindow();
    void showFilterWindow();

    void openLink(const QUrl& url) const;

    // Asks "Are you sure to quit?"; on OK every window closes, the runs
    // stop and quitRequested() is emitted. Tells whether it was OK.
    bool confirmQuit();
    bool isQuitting() const { return m_quitting; }

signals:
    void quitRequested();

private:
    static void placeWhere(QWidget* window, const QWidget* shown);
    void placeOverListWindow(QWidget* window);

    SiftServices m_services;
    bool m_quitting = false;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<LinksWindow> m_links;
    std::unique_ptr<FilterWindow> m_filterWindow;
    std::unique_ptr<CompareWindow> m_compareWindow;
};

} // namespace kel
