// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace kel {

class InstanceChannel;
class MainWindow;

// What the running window owes the desktop: paths of later starts queued
// and the window brought forward, files dropped on it queued, and the state
// saved without a question when the session ends or a termination signal
// comes. The channel listens from here on.
void wireDesktop(MainWindow& window, InstanceChannel& channel, QApplication& app);

} // namespace kel
