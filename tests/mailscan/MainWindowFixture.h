// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow.h"
#include "desktop/UniformListView.h"
#include "dialogs/ScriptedDialogHost.h"
#include "weblinks/TextFetcher.h"

#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <memory>
#include <vector>

namespace kel::test {

// Answers every fetch at once with a canned text.
class FakeFetcher final : public TextFetcher {
public:
    void fetch(const QUrl& url, std::function<void(const QString&)> done) override {
        requested.push_back(url);
        done(answer);
    }
    QString answer;
    std::vector<QUrl> requested;
};

// A main window over a temporary settings folder, a scripted dialog host,
// a canned fetcher and a recording URL opener.
class MainWindowFixture {
public:
    MainWindowFixture();
    // Makes a new window over the same settings file and folders.
    MainWindow& open();
    // The same, after saving state as the settings the window restores.
    MainWindow& openWith(const SearchState& state);
    MainWindow& form() { return *m_form; }
    void close() { m_form.reset(); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    // Writes bytes to a file under the temporary folder, making folders.
    QString write(const QString& relative, const QByteArray& bytes) const;
    // The settings file's path text: overridePath when set.
    QString settingsPath() const {
        return overridePath.isEmpty() ? path(QStringLiteral("config/Kelvane/mxpl.dll"))
                                      : overridePath;
    }
    QString overridePath;
    QString programFolder() const { return path(QStringLiteral("program")) + QLatin1Char('/'); }

    // Asks the window to quit, answering OK, and waits until it has saved.
    bool quit();

    ScriptedDialogHost dialogs{QStringLiteral("Kelvane")};
    // The Internet cache's listing for the windows opened from now on.
    SearchSession::CacheLister cacheLister;
    // How often their searches save the settings file on the way.
    std::chrono::milliseconds checkpointEvery{30000};
    // Called after each read of a file by their searches.
    std::function<void(const ReadProgress&)> afterRead;
    FakeFetcher fetcher;
    std::vector<QUrl> opened;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;
};

// Runs a toolbar command and waits until the window is no longer busy: the
// end of a run and the save after it, or an export or sort on its thread.
bool runToEnd(MainWindow& form, ToolbarCommand command = ToolbarCommand::Start);

} // namespace kel::test
