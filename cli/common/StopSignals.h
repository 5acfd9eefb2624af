// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace kel {

// Ctrl-C and SIGTERM set the returned flag, which the engines poll; they
// are installed without SA_RESTART, so a signal also ends a wait in open(),
// read() or write() on the calling thread, which the signal is passed on
// to from any other. SIGPIPE is ignored: a closed pipe shows as a write
// error (EPIPE), which the tool turns into its death by SIGPIPE once its
// state is saved.
const std::atomic<bool>& installStopSignals();

} // namespace kel
