// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kel::test {

// Not for tests, which never wait on a modal window: for the pictures of
// the windows. Runs open, which shows a modal dialog and waits for it; once
// the dialog has painted, saves its picture at path and closes it as
// Escape would. False when no dialog came or the picture was not saved.
bool shootModal(const QString& path, const std::function<void()>& open);

// Saves a picture of a shown window once it has painted.
bool shootWindow(QWidget& window, const QString& path);

} // namespace kel::test
