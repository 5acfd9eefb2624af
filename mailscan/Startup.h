// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kel {

// The program's start: refuses a second copy, shows the splash while the
// main window loads behind it, then the main window. Returns the exit code.
int runKelvane(int argc, char** argv);

} // namespace kel
