#pragma once

#include "FilterWindow.h"
#include "sift/ComparisonRun.h"
#include "sift/ListComparison.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QLineEdit;
class QListView;

namespace kel {

class CompareDriver;
class SharedEntryModel;

// The second filter window: sorts every line of list A (`Text1`) into the
// lines that list B (`Text2`) also holds (`List3`) and those it lacks
// (`List2`), and saves the latter. The comparison runs on a worker and goes
// on while the window is hidden.
class Form11 : public FilterWindow {
    Q_OBJECT

public:
    static QString pleaseEnterFile() { return QString::fromUtf8(kPleaseEnterFile); }

    explicit Form11(SiftApp& app);
    ~Form11() override;

    QLineEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    QListView* List2() const { return m_list2; }
    QListView* List3() const { return m_list3; }

    // `Timer1` enabled: the start/stop button reads "Stop".
    bool isRunning() const;
    // A worker holds the comparison (a stopped one may still be ending).
    bool isWorking() const;

    void Command1_Click(); // Select File A
    void Command2_Click(); // Select File B
    void Command3_Click(); // Clear Result
    void Command4_Click(); // Start / Stop
    void Command6_Click(); // Save

    void stopWork() override;

signals:
    // A comparison ended, by itself or stopped, and the lists hold its results.
    void runEnded();

protected:
    void Image2_Click() override;

private:
    void buildWindow();
    void selectFile(QLineEdit* box);
    void beginRun(const std::string& pathA, const std::string& pathB);
    void runProgressed(const CompareBatch& batch);
    void runFinished(const CompareResult& result);

    ListComparison m_comparison;
    std::unique_ptr<CompareDriver> m_driver;
    SharedEntryModel* m_newLines = nullptr;   // `List2`
    SharedEntryModel* m_foundLines = nullptr; // `List3`
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QListView* m_list2 = nullptr;
    QListView* m_list3 = nullptr;
    xpcmdbutton* m_command4 = nullptr;
    // Start pressed while the stopped comparison was still ending: A and B.
    std::optional<std::pair<std::string, std::string>> m_pendingStart;
};

} // namespace kel
