// SPDX-License-Identifier: GPL-3.0-or-later
// Runs Kelvane's window offscreen over the routes given and reports, as one
// tab-separated line, for each phase (the run with the save after it, STOP
// when asked for: until the run has ended, the export, the sort, the quit's
// save) its wall time and the window thread's longest stall (the lateness of
// a 5 ms timer), and the peak memory.
//
//   window_bench [--stop-after MS] [--export] [--sort] [--grab PNG] [--dark] ROUTE...
//
// --grab saves a picture of the window as the run left it; --dark runs it
// under Fusion with a dark palette. first_progress_ms is the time from START
// to the first progress the window shows: how far an entry's reading has got
// in the status line, or an entry counted as processed; first_processed_ms
// the time to the latter alone.
#include "LabelContrast.h"
#include "MainWindow.h"
#include "WindowProbe.h"
#include "dialogs/ScriptedDialogHost.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

using namespace kel;
using namespace kel::bench;

namespace {

struct Phase {
    double seconds = 0;
    qint64 stallMs = 0;
};

// Runs one command of the window and waits until the window is idle.
Phase measure(MainWindow& window, StallProbe& probe, const std::function<void()>& action) {
    probe.start();
    QElapsedTimer clock;
    clock.start();
    action();
    waitFor([&] { return !window.isBusy(); });
    return {clock.elapsed() / 1000.0, probe.worst()};
}

void print(const char* name, const Phase& phase) {
    std::printf("%s_s\t%.2f\t%s_stall_ms\t%lld\t", name, phase.seconds, name,
                static_cast<long long>(phase.stallMs));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    int stopAfterMs = -1;
    bool exportResults = false, sortResults = false, dark = false;
    QString grabPath;
    while (!args.isEmpty() && args[0].startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--stop-after") && !args.isEmpty())
            stopAfterMs = args.takeFirst().toInt();
        else if (option == QStringLiteral("--export"))
            exportResults = true;
        else if (option == QStringLiteral("--sort"))
            sortResults = true;
        else if (option == QStringLiteral("--dark"))
            dark = true;
        else if (option == QStringLiteral("--grab") && !args.isEmpty())
            grabPath = args.takeFirst();
    }
    if (dark)
        kel::test::useDarkTheme();
    QTemporaryDir settings;
    ScriptedDialogHost dialogs(QStringLiteral("Kelvane"));
    MainWindowServices services;
    services.dialogs = &dialogs;
    services.settingsPath = settings.filePath(QStringLiteral("mxpl.dll"));
    services.programFolder = settings.path() + QLatin1Char('/');
    MainWindow window(services);
    window.show();
    auto& queue = window.session().state().queue;
    queue.clear();
    for (const QString& route : args)
        queue.push_back(route.toStdString());

    StallProbe probe;
    qint64 stopMs = -1;
    qint64 firstProgressMs = -1;
    qint64 firstProcessedMs = -1;
    QElapsedTimer sinceStart;
    QTimer progressWatch;
    const QRegularExpression reading(
        QStringLiteral(R"(\((\d+)% read\)$|\(([\d,.]+) bytes read\)$)"));
    QObject::connect(&progressWatch, &QTimer::timeout, [&] {
        const QString processed = window.counterLabel(MainWindow::Counter::ProcessedFiles)->text();
        if (firstProcessedMs < 0 && !processed.isEmpty() && processed != QStringLiteral("0"))
            firstProcessedMs = sinceStart.elapsed();
        if (firstProgressMs < 0 &&
            (firstProcessedMs >= 0 || reading.match(window.statusLine()->text()).hasMatch()))
            firstProgressMs = sinceStart.elapsed();
    });
    const Phase run = measure(window, probe, [&] {
        sinceStart.start();
        progressWatch.start(5);
        window.runCommand(ToolbarCommand::Start);
        if (stopAfterMs < 0)
            return;
        QElapsedTimer clock;
        clock.start();
        waitFor([&] { return clock.elapsed() >= stopAfterMs || !window.isBusy(); });
        clock.start();
        window.runCommand(ToolbarCommand::Stop);
        waitFor([&] { return !window.isRunning(); });
        stopMs = clock.elapsed();
    });
    progressWatch.stop();
    print("run", run);
    std::printf("first_progress_ms\t%lld\tfirst_processed_ms\t%lld\t",
                static_cast<long long>(firstProgressMs), static_cast<long long>(firstProcessedMs));
    if (!grabPath.isEmpty())
        window.grab().save(grabPath);
    std::printf("stop_ms\t%lld\t", static_cast<long long>(stopMs));
    if (exportResults) {
        dialogs.willChooseFile(settings.filePath(QStringLiteral("exported.txt")));
        print("export", measure(window, probe, [&] { window.runCommand(ToolbarCommand::Export); }));
    }
    if (sortResults)
        print("sort",
              measure(window, probe, [&] { window.runCommand(ToolbarCommand::SortResults); }));

    bool quit = false;
    QObject::connect(&window, &MainWindow::quitConfirmed, [&] { quit = true; });
    dialogs.willAnswer(MessageAnswer::Ok);
    probe.start();
    QElapsedTimer quitClock;
    quitClock.start();
    window.confirmQuit();
    waitFor([&] { return quit; });
    print("quit", {quitClock.elapsed() / 1000.0, probe.worst()});
    std::printf("peak_mb\t%ld\tfound\t%zu\n", peakMegabytes(),
                window.session().state().results.size());
    return 0;
}
