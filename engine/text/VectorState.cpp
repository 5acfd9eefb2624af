// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/VectorState.h"

namespace kel {

void clearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    // Checked once per process; vzeroupper is an AVX instruction and faults on a CPU without AVX.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace kel
