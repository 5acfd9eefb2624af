// Runs Kelvane's window offscreen over the routes given and reports the
// window thread's longest stall (the lateness of a 5 ms timer), the run's
// wall time, the time STOP took when asked for, the quit's save time and the
// peak memory, as one tab-separated line.
//
//   window_bench [--stop-after MS] ROUTE...
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "MainWindow.h"
#include "dialogs/ScriptedDialogHost.h"

using namespace kel;

namespace {

// The longest time between two ticks of a 5 ms timer, beyond the 5 ms.
class StallProbe : public QObject {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_worst = std::max(m_worst, m_since.restart() - kTickMs);
        });
    }
    void start() {
        m_worst = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 worst() const { return m_worst; }

private:
    static constexpr qint64 kTickMs = 5;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_worst = 0;
};

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

bool waitFor(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    int stopAfterMs = -1;
    if (args.size() >= 2 && args[0] == QStringLiteral("--stop-after")) {
        stopAfterMs = args[1].toInt();
        args = args.mid(2);
    }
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
    probe.start();
    QElapsedTimer clock;
    clock.start();
    window.runCommand(ToolbarCommand::Start);
    qint64 stopMs = -1;
    if (stopAfterMs >= 0) {
        waitFor([&] { return clock.elapsed() >= stopAfterMs || !window.isSearching(); });
        QElapsedTimer stopClock;
        stopClock.start();
        window.runCommand(ToolbarCommand::Stop);
        waitFor([&] { return !window.isSearching(); });
        stopMs = stopClock.elapsed();
    }
    waitFor([&] { return !window.isSearching(); });
    const qint64 runMs = clock.elapsed();
    const qint64 runStall = probe.worst();

    probe.start();
    QElapsedTimer quitClock;
    quitClock.start();
    bool quit = false;
    QObject::connect(&window, &MainWindow::quitConfirmed, [&] { quit = true; });
    dialogs.willAnswer(MessageAnswer::Ok);
    window.confirmQuit();
    waitFor([&] { return quit; });
    std::printf("run_s\t%.2f\trun_stall_ms\t%lld\tstop_ms\t%lld\tquit_s\t%.2f\tquit_stall_ms\t%lld\tpeak_mb\t%ld\tfound\t%zu\n",
                runMs / 1000.0, static_cast<long long>(runStall), static_cast<long long>(stopMs),
                quitClock.elapsed() / 1000.0, static_cast<long long>(probe.worst()), peakMegabytes(),
                window.session().state().results.size());
    return 0;
}
