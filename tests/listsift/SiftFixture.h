// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CompareWindow.h"
#include "FilterWindow.h"
#include "RunGate.h"
#include "SiftApp.h"
#include "desktop/UniformListView.h"
#include "dialogs/ScriptedDialogHost.h"

#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

namespace kel {
class XpButton;
}

namespace kel::test {

// Kelsieve over a scripted dialog host, a recording link opener and a
// temporary folder, with runs that report after every file and can be held
// at the gate.
class SiftFixture {
public:
    explicit SiftFixture(TextFetcher* fetcher = nullptr,
                         VendorLinks links = VendorLinks::defaults());
    ~SiftFixture();
    SiftFixture(const SiftFixture&) = delete;
    SiftFixture& operator=(const SiftFixture&) = delete;

    SiftApp& app() { return *m_app; }
    FilterWindow& filterWindow() { return *m_app->filterWindow(); }
    CompareWindow& compareWindow() { return *m_app->compareWindow(); }

    // Writes bytes to a file in the temporary folder; returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray read(const QString& path);

    // Shows the window and waits until it can take input.
    static bool showAndWait(QWidget& window);
    static XpButton* button(const QWidget& window, const QString& name);
    static void click(const QWidget& window, const QString& name);
    static QStringList rows(const UniformListView* list);
    // The texts of every message box so far.
    QStringList messageTexts() const;

    ScriptedDialogHost dialogs{QStringLiteral("Kelsieve")};
    RunGate gate;
    std::vector<QUrl> opened;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SiftApp> m_app;
};

} // namespace kel::test
