// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace kel {

// Ctrl-C and SIGTERM set the returned flag, which the engines poll; they
// are installed without SA_RESTART, so a signal also ends a wait in open()
// or read(). SIGPIPE is ignored: a closed pipe shows as a write error.
const std::atomic<bool>& installStopSignals();

} // namespace kel
