// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QHelpEvent;
class QAbstractItemView;

namespace kel {

struct SearchState;
class SessionGate;

// The found list's tooltip: where the address under the pointer was first
// found and how often, while the program runs.
QString resultSourceText(const SearchState& state, int row);
// Shows it for a tooltip event on the list's viewport, reading the state
// under the gate (a search may be changing it); always handles the event.
bool showResultSource(const QAbstractItemView* view, const SearchState& state, SessionGate& gate,
                      QHelpEvent* event);

} // namespace kel
