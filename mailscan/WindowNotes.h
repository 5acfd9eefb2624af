// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run/SearchCounters.h"

#include <QString>
#include <cstdint>

namespace kel {

class DialogHost;
// The elapsed counter in the window's language; the engine words it in
// English for the command-line tool.
QString elapsedText(const SearchCounters& counters);

// A text of the window followed by the count of files a search could not
// read, when there were any; the command-line tool names them the same way.
QString withUnreadableNote(const QString& text, std::int64_t unreadable);

// True when path may be written: it does not exist yet, or the user agreed
// to replace it. Asked for names the save dialog never saw (".txt" added).
bool mayReplace(DialogHost& dialogs, const QString& path);

} // namespace kel
