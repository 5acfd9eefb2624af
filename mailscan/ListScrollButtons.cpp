// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListScrollButtons.h"

#include "EntryListModel.h"
#include "ImageControl.h"
#include "WindowArt.h"
#include "desktop/UniformListView.h"

#include <QTimer>

namespace kel {

namespace {
// Each list has an up and a down name, in the order queue, processed, results. The index parity
// must match movesUp, and the order must match kPlaces and the caller's list mapping.
const char* const kNames[ListScrollButtons::kButtons] = {"queueUpButton",     "queueDownButton",
                                                         "processedUpButton", "processedDownButton",
                                                         "resultsUpButton",   "resultsDownButton"};
// Window coordinates, one per name above. The two queue buttons are 16 px square and the others 14
// px.
constexpr QRect kPlaces[ListScrollButtons::kButtons] = {{566, 180, 16, 16}, {566, 266, 16, 16},
                                                        {390, 304, 14, 14}, {390, 376, 14, 14},
                                                        {390, 410, 14, 14}, {390, 524, 14, 14}};

// Even indices move up. For example, 2 (processedUp) moves up and 5 (resultsDown) moves down.
bool movesUp(int button) {
    return button % 2 == 0;
}
} // namespace

ListScrollButtons::ListScrollButtons(QWidget* window, ListOf listOf)
    : QObject(window), m_listOf(std::move(listOf)) {
    for (int b = 0; b < kButtons; ++b) {
        auto* button = new ImageControl(
            QString::fromUtf8(kNames[b]), kPlaces[b],
            [](QPainter& painter, const ImageControl& c) {
                art::paintScrollButton(painter, c.rect(), c.picture());
            },
            window);
        // Pictures 0 and 2 are the resting up and down faces. press shows the pressed face, one
        // higher (1 or 3), and release puts the resting one back.
        button->setPicture(movesUp(b) ? 0 : 2);
        connect(button, &ImageControl::pressed, this, [this, b](Qt::MouseButtons) { press(b); });
        connect(button, &ImageControl::released, this, [this, b] { release(b); });
        m_buttons[b] = button;
        // There is one repeat timer per button, owned by this object, so it is destroyed along
        // with it.
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("scrollRepeatTimer%1").arg(b));
        timer->setInterval(120);
        connect(timer, &QTimer::timeout, this, [this, b] { repeat(b); });
        m_repeatTimers[b] = timer;
    }
}

void ListScrollButtons::press(int button) {
    m_buttons[button]->setPicture(movesUp(button) ? 1 : 3);
    moveSelection(button);
    // The first step is taken on the press itself. The timer then adds a step every 120 ms until
    // release stops it.
    m_repeatTimers[button]->start();
}

void ListScrollButtons::release(int button) {
    m_buttons[button]->setPicture(movesUp(button) ? 0 : 2);
    m_repeatTimers[button]->stop();
}

// repeat is public, so an index outside 0..5 is ignored rather than used to index the arrays.
void ListScrollButtons::repeat(int button) {
    if (button >= 0 && button < kButtons)
        moveSelection(button);
}

// One step up or down; the entry is chosen by its text, so among equal
// entries the first one is selected.
void ListScrollButtons::moveSelection(int button) {
    UniformListView* list = m_listOf(button);
    const auto* model = static_cast<const EntryListModel*>(list->model());
    const int n = model->rowCount();
    if (n == 0)
        return;
    // With no current row, k is -1, so both up and down land on row 0. With n=5: k=4 going down
    // stays at 4, and k=0 going up stays at 0.
    const int k = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    const int target = movesUp(button) ? (k > 0 ? k - 1 : 0) : (k < n - 1 ? k + 1 : n - 1);
    const int first = model->firstRowAlike(target);
    list->setCurrentIndex(model->index(first, 0));
    // This keeps the newly selected row in sight after the selection moves.
    list->scrollTo(model->index(first, 0));
}

} // namespace kel
