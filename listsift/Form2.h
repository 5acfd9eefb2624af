#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace kel {

class LinkLabel;
class SiftApp;
class xpcmdbutton;

// The about window: the product and its version, the copyright line and
// links to the product page and the support and feedback addresses. It
// stays above other windows.
class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(SiftApp& app);
    ~Form2() override;

    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    LinkLabel* Label3() const { return m_links[0]; }
    LinkLabel* Label4() const { return m_links[1]; }
    LinkLabel* Label5() const { return m_links[2]; }
    xpcmdbutton* XpCommand1() const { return m_ok; }

    // The colour of a link label that the pointer is not over.
    QColor restingLinkColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void resetLinkColors();

    SiftApp& m_app;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    std::array<LinkLabel*, 3> m_links{};
    xpcmdbutton* m_ok = nullptr;
};

} // namespace kel
