#pragma once

#include <QWidget>

class QAbstractItemModel;
class QBoxLayout;
class QLabel;
class QListView;

namespace kel {

class DialogHost;
class LinkLabel;
class ListSaver;
class PictureControl;
class SiftApp;
class xpcmdbutton;

// What the two filter windows share: the banner with the vendor link
// (`Label3` over `Image1`) and the switch to the other window (`Image2`),
// Help, About and Quit, the question before closing, the information
// windows hidden whenever the window becomes active, and Save.
class FilterWindow : public QWidget {
    Q_OBJECT

public:
    static QString caption() { return QStringLiteral("Kelsieve 1.58"); }

    FilterWindow(SiftApp& app, const QString& name);
    ~FilterWindow() override;

    LinkLabel* Label3() const { return m_label3; }
    PictureControl* Image1() const { return m_image1; }
    PictureControl* Image2() const { return m_image2; }
    ListSaver& saver() const { return *m_saver; }

    // The program is ending: the run stops, nothing is asked.
    virtual void stopWork() = 0;

protected:
    DialogHost& dialogs() const;
    SiftApp& app() const { return m_app; }

    QWidget* buildBanner(const QString& subtitle, const QString& switchText, bool forward);
    xpcmdbutton* makeButton(const QString& name, const QString& caption);
    QListView* makeList(const QString& name, QAbstractItemModel* model);
    QLabel* makeCaption(const QString& text);
    // A caption with the number of rows of its list at the right.
    QWidget* captionRow(const QString& text, QAbstractItemModel* counted, const QString& countName);
    // Help, About and Quit, in a column of equal buttons.
    void addCommonButtons(QBoxLayout* column);
    // Tab goes through these, then Help, About, Quit, the switch and the
    // vendor link; the first one has the focus when the window opens.
    void setTabChain(const QList<QWidget*>& widgets);

    virtual void Image2_Click() = 0;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SiftApp& m_app;
    PictureControl* m_image1 = nullptr;
    PictureControl* m_image2 = nullptr;
    LinkLabel* m_label3 = nullptr;
    ListSaver* m_saver = nullptr;
    QList<QWidget*> m_commonButtons;
};

} // namespace kel
