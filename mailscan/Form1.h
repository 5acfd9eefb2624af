#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "Form1Services.h"
#include "search/SearchSession.h"

class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace kel {

class CommDlg;
class EntryListModel;
class ImageControl;
class SearchDriver;
class ToolbarButton;

// Kelvane's main window: the toolbar, the queue and the two result lists,
// the option boxes, the counters and the status line, over one search
// session of the engine.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // Controls, by their given names.
    ToolbarButton* Picture1(int index) const { return m_buttons.at(index); }
    QListView* List1(int index) const { return m_lists.at(index); }
    QLabel* Label1(int index) const { return m_counters.at(index); }
    QLabel* Label3() const { return m_status; }
    QLineEdit* Text4() const { return m_text4; }
    QLineEdit* Text3(int index) const { return m_text3.at(index); }

    SearchSession& session() { return *m_session; }
    bool isSearching() const;
    int underlineTarget() const { return m_underlineTarget; }
    int underlineLeft() const; // twips

    // The toolbar's command dispatcher.
    void Picture1_Click(int index);
    // Asks "Are you sure to quit?" and, on OK, stops a search, saves the
    // settings and closes. Returns whether the window may close.
    bool Form_Unload();

    // Timer ticks, public so that tests drive the clock.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer(int index);

    static const QString& tagline();

signals:
    void quitConfirmed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (Form1Layout.cpp).
    void buildToolbar();
    void buildLists();
    void buildOptions();
    void buildCounters();
    void buildImages();
    void buildTimers();

    void Form_Load();
    void adoptState(SearchState state);

    // Toolbar (Form1Toolbar.cpp).
    void Picture1_MouseMove(int index);
    void showAbout();
    void openVendorLink(const QString& address);
    void openHelp();
    void startCommand();
    void SJDc();
    bool chooseSaveFile(const QString& defaultName, QString& chosen);
    void rememberFolderOf(const QString& path);

    // Search run (Form1Search.cpp).
    void start();
    void finish();
    void lockWindow(bool running);
    void syncOptionsToSession();
    void syncViews(bool selectLast);
    void showCounters();
    void showFrame(int frame);
    void setResumeState(bool enabled);

    // Queue commands (Form1Queue.cpp).
    bool IsQueued(const std::string& route) const;
    bool IsWantedExt(const std::string& path) const;
    void addInternetTempFiles();
    void addSingleFiles();
    void addFolder();
    void deleteSelected();
    void importFileList();
    void exportProcessedList();
    void clearAll();
    void sortResults();

    // Panels, hints and animation (Form1Panels.cpp).
    void showHint(const QString& text);
    void hintFor(QObject* watched);
    void scrollPressed(int index);
    void scrollReleased(int index);
    void moveSelection(int index);

    Form1Services m_services;
    std::unique_ptr<SearchSession> m_session;
    std::unique_ptr<SearchDriver> m_driver;
    std::unique_ptr<CommDlg> m_commDlg;
    std::array<std::unique_ptr<EntryListModel>, 3> m_models;
    std::uint64_t m_syncedPops = 0;

    std::array<ToolbarButton*, 21> m_buttons{};
    std::array<QListView*, 3> m_lists{};
    std::array<QLabel*, 9> m_counters{};
    QLabel* m_status = nullptr;
    QLineEdit* m_text4 = nullptr;
    std::array<QLineEdit*, 4> m_text3{};
    QWidget* m_picture3 = nullptr;
    ImageControl* m_fuyou = nullptr;
    ImageControl* m_image4 = nullptr;
    ImageControl* m_image13 = nullptr;
    ImageControl* m_image14 = nullptr;
    ImageControl* m_image15 = nullptr;
    ImageControl* m_image18 = nullptr;
    ImageControl* m_image20 = nullptr;
    ImageControl* m_image22 = nullptr;
    ImageControl* m_picture5 = nullptr;
    std::array<ImageControl*, 4> m_image21{};
    std::array<ImageControl*, 6> m_picture6{};

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    std::array<QTimer*, 6> m_timer3{};
    int m_underlineTarget = 2685;
    int m_frame = 0;
};

} // namespace kel
