// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListWindowBase.h"
#include "sift/ComparisonRun.h"
#include "sift/ListComparison.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QLineEdit;

namespace kel {

class CompareDriver;
class SharedEntryModel;

// The second filter window: sorts every line of list A into the lines that
// list B also holds and those it lacks, and saves the latter. The comparison runs on a worker and
// goes on while the window is hidden.
class CompareWindow : public ListWindowBase {
    Q_OBJECT

public:
    static QString pleaseEnterFile();

    explicit CompareWindow(SiftApp& app);
    ~CompareWindow() override;

    QLineEdit* fileAEdit() const { return m_fileAEdit; }
    QLineEdit* fileBEdit() const { return m_fileBEdit; }
    UniformListView* newLinesView() const { return m_newLinesView; }
    UniformListView* linesInBView() const { return m_linesInBView; }

    // A comparison is on: the start/stop button reads "Stop".
    bool isRunning() const override;
    bool isWorking() const override;

    void selectFileA();
    void selectFileB();
    void clearResults() override;
    void startOrStop() override;
    void save() override;
    void stopWork() override;

protected:
    void switchWindow() override;

private:
    void buildWindow();
    bool confirmPartialSave();
    void selectFile(QLineEdit* box);
    void beginRun(const std::string& pathA, const std::string& pathB);
    void runProgressed(const CompareBatch& batch);
    void runFinished(const CompareResult& result);

    ListComparison m_comparison;
    std::unique_ptr<CompareDriver> m_driver;
    SharedEntryModel* m_newLines = nullptr;   // lines of A not in B
    SharedEntryModel* m_foundLines = nullptr; // lines of A also in B
    QLineEdit* m_fileAEdit = nullptr;
    QLineEdit* m_fileBEdit = nullptr;
    UniformListView* m_newLinesView = nullptr;
    UniformListView* m_linesInBView = nullptr;
    XpButton* m_startButton = nullptr;
    // Start pressed while the stopped comparison was still ending: A and B.
    std::optional<std::pair<std::string, std::string>> m_pendingStart;
};

} // namespace kel
