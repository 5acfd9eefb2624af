// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractItemModel;
class QBoxLayout;
class QLabel;

namespace kel {

class DialogHost;
class LinkLabel;
class ListSaver;
class PictureControl;
class SiftApp;
class UniformListView;
class XpButton;

// What the two filter windows share: the banner with the vendor link
// (the vendor link over the banner) and the switch to the other window,
// Help, About and Quit, the question before closing, the information
// windows hidden whenever the window becomes active, and Save.
class ListWindowBase : public QWidget {
    Q_OBJECT

public:
    static QString caption() { return QStringLiteral("Kelsieve 1.58"); }

    ListWindowBase(SiftApp& app, const QString& name);
    ~ListWindowBase() override;

    LinkLabel* vendorLink() const { return m_vendorLink; }
    PictureControl* banner() const { return m_banner; }
    PictureControl* windowSwitch() const { return m_windowSwitch; }
    ListSaver& saver() const { return *m_saver; }

    // A run is on: the start button offers to stop it.
    virtual bool isRunning() const = 0;
    // A worker holds the engine (a stopped run may still be ending).
    virtual bool isWorking() const = 0;
    virtual void startOrStop() = 0;
    virtual void clearResults() = 0;
    virtual void save() = 0;
    // The program is ending: the run stops, nothing is asked.
    virtual void stopWork() = 0;

signals:
    // A run ended, by itself or stopped, and the window holds its results.
    void runEnded();

protected:
    struct RunButtons {
        XpButton* start;
        XpButton* clear;
        XpButton* save;
    };

    DialogHost& dialogs() const;
    SiftApp& app() const { return m_app; }

    QWidget* buildBanner(const QString& subtitle, const QString& switchText, bool forward);
    XpButton* makeButton(const QString& name, const QString& caption);
    // Start / Stop, Clear Result and Save, bound to the commands above.
    RunButtons makeRunButtons(const QString& startCaption);
    UniformListView* makeList(const QString& name, const QString& accessibleName,
                              QAbstractItemModel* model);
    QLabel* makeCaption(const QString& text);
    // A caption with the number of rows of its list at the right.
    QWidget* captionRow(const QString& text, QAbstractItemModel* counted, const QString& countName);
    // Help, About and Quit, in a column of equal buttons.
    void addCommonButtons(QBoxLayout* column);
    // Tab goes through these, then Help, About, Quit, the switch and the
    // vendor link; the first one has the focus when the window opens.
    void setTabChain(const QList<QWidget*>& widgets);

    virtual void switchWindow() = 0;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SiftApp& m_app;
    PictureControl* m_banner = nullptr;
    PictureControl* m_windowSwitch = nullptr;
    int m_buttonWidth = 0;
    LinkLabel* m_vendorLink = nullptr;
    ListSaver* m_saver = nullptr;
    QList<QWidget*> m_commonButtons;
};

} // namespace kel
