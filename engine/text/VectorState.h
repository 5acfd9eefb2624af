// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kel {

// A thread starts with its creator's vector registers. Code that runs on
// the window's thread (in libraries Qt loads) can leave the upper halves of
// the AVX registers in use, and then every SSE instruction of a thread
// started from there pays a state-transition penalty: the scanning and
// hashing ran at half speed in the windows until every thread the programs
// start cleared that state first.
void clearUpperVectorState();

} // namespace kel
