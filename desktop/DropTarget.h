// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kel {

// Lets a widget take local files dropped on it and hands their paths (bytes)
// to a function; any other drop is refused, so the cursor says so. Owned by
// the widget.
class DropTarget : public QObject {
    Q_OBJECT

public:
    using Receiver = std::function<void(std::vector<std::string>)>;
    // single: the target takes one file only (a drop of several is refused).
    DropTarget(QWidget* widget, Receiver receiver, bool single = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Receiver m_receiver;
    bool m_single;
};

} // namespace kel
