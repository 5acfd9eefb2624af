// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace kel {

class LinkLabel;
class SiftApp;
class XpButton;

// The about window: the product and its version, the copyright line and
// links to the product page and the support and feedback addresses. It
// stays above other windows.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(SiftApp& app);
    ~AboutWindow() override;

    QLabel* productLabel() const { return m_productLabel; }
    QLabel* copyrightLabel() const { return m_copyrightLabel; }
    LinkLabel* productPageLink() const { return m_links[0]; }
    LinkLabel* supportLink() const { return m_links[1]; }
    LinkLabel* feedbackLink() const { return m_links[2]; }
    XpButton* okButton() const { return m_ok; }

    // The colour of a link label that the pointer is not over.
    QColor restingLinkColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void resetLinkColors();

    SiftApp& m_app;
    QLabel* m_productLabel = nullptr;
    QLabel* m_copyrightLabel = nullptr;
    std::array<LinkLabel*, 3> m_links{};
    XpButton* m_ok = nullptr;
};

} // namespace kel
