#pragma once

#include <QString>

class QHelpEvent;
class QListView;

namespace kel {

struct SearchState;

// The found list's tooltip: where the address under the pointer was first
// found and how often, while the program runs.
QString resultSourceText(const SearchState& state, int row);
// Shows it for a tooltip event on the list's viewport; always handles the event.
bool showResultSource(const QListView* view, const SearchState& state, QHelpEvent* event);

} // namespace kel
