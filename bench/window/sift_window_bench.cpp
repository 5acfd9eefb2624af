// SPDX-License-Identifier: GPL-3.0-or-later
// Runs Kelsieve's filter window offscreen over the list files given and
// reports, as one tab-separated line, for each phase (the filter run, the
// save of the distinct lines, the quit) its wall time and the window
// thread's longest stall (the lateness of a 5 ms timer), and the peak memory.
//
//   sift_window_bench LIST...
#include "FilterWindow.h"
#include "ListSaver.h"
#include "SiftApp.h"
#include "WindowProbe.h"
#include "desktop/UniformListView.h"
#include "dialogs/ScriptedDialogHost.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace kel;
using namespace kel::bench;

namespace {

void print(const char* name, qint64 ms, qint64 stallMs) {
    std::printf("%s_s\t%.2f\t%s_stall_ms\t%lld\t", name, ms / 1000.0, name,
                static_cast<long long>(stallMs));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<std::string> lists;
    for (const QString& path : QApplication::arguments().mid(1))
        lists.push_back(path.toStdString());
    QTemporaryDir out;
    ScriptedDialogHost dialogs(QStringLiteral("Kelsieve"));
    SiftServices services;
    services.dialogs = &dialogs;
    SiftApp app(std::move(services));
    FilterWindow& window = *app.filterWindow();
    window.show();
    window.queueListFiles(lists);

    StallProbe probe;
    QElapsedTimer clock;
    bool ended = false;
    QObject::connect(&window, &FilterWindow::runEnded, [&] { ended = true; });
    probe.start();
    clock.start();
    window.startOrStop();
    waitFor([&] { return ended && !window.isWorking(); });
    print("run", clock.elapsed(), probe.worst());
    const int found = window.foundView()->model()->rowCount();

    bool saved = false;
    QObject::connect(&window.saver(), &ListSaver::saved, [&] { saved = true; });
    dialogs.willChooseFile(out.filePath(QStringLiteral("found.txt")));
    probe.start();
    clock.start();
    window.save();
    waitFor([&] { return saved; });
    print("save", clock.elapsed(), probe.worst());

    dialogs.willAnswer(MessageAnswer::Ok);
    probe.start();
    clock.start();
    app.confirmQuit();
    QApplication::processEvents();
    print("quit", clock.elapsed(), probe.worst());
    std::printf("peak_mb\t%ld\tfound\t%d\n", peakMegabytes(), found);
    return 0;
}
