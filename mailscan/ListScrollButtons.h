// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <functional>

class QTimer;
class QWidget;

namespace kel {

class ImageControl;
class UniformListView;

// The up and down buttons beside the queue, the processed list and the
// results: a press moves the list's selection one step, holding repeats it.
class ListScrollButtons : public QObject {
public:
    static constexpr int kButtons = 6;
    // Which list a button moves; even buttons move up.
    using ListOf = std::function<UniformListView*(int button)>;

    ListScrollButtons(QWidget* window, ListOf listOf);

    // One tick of a held button's repeat timer.
    void repeat(int button);

private:
    void press(int button);
    void release(int button);
    void moveSelection(int button);

    ListOf m_listOf;
    std::array<ImageControl*, kButtons> m_buttons{};
    std::array<QTimer*, kButtons> m_repeatTimers{};
};

} // namespace kel
