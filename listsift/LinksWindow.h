// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace kel {

class SiftApp;
class XpButton;

// The links window: what the program does and needs, and buttons to the
// downloads of the vendor's two other programs, the vendor's current home
// page and a mail to technical support. It stays above other windows.
class LinksWindow : public QWidget {
    Q_OBJECT

public:
    explicit LinksWindow(SiftApp& app);
    ~LinksWindow() override;

    QLabel* descriptionLabel() const { return m_descriptionLabel; }
    enum class Link { KelquestDownload, KelvaneDownload, HomePage, SupportMail };
    XpButton* linkButton(Link link) const { return m_buttons[static_cast<int>(link)]; }

    // The home page button: fetches the document that names the current
    // home page and opens that address if it is a web or mail address.
    void openHomePage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString description() const;

    SiftApp& m_app;
    QLabel* m_descriptionLabel = nullptr;
    XpButton* m_buttons[4] = {};
};

} // namespace kel
