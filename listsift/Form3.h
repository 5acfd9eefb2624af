#pragma once

#include <QWidget>

class QLabel;

namespace kel {

class SiftApp;
class xpcmdbutton;

// The links window: what the program does and needs, and buttons to the
// downloads of the vendor's two other programs, the vendor's current home
// page and a mail to technical support. It stays above other windows.
class Form3 : public QWidget {
    Q_OBJECT

public:
    explicit Form3(SiftApp& app);
    ~Form3() override;

    QLabel* Label1() const { return m_label1; }
    xpcmdbutton* XpCommand(int number) const;

    // The home page button: fetches the document that names the current
    // home page and opens that address if it is a web or mail address.
    void XpCommand3_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString description() const;

    SiftApp& m_app;
    QLabel* m_label1 = nullptr;
    xpcmdbutton* m_buttons[4] = {};
};

} // namespace kel
