// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace kel {

// How often a run reports to its window.
struct RunPacing {
    std::chrono::milliseconds reportEvery{100};
    // Called on the worker after each report; tests hold a run here.
    std::function<void()> afterReport;
};

} // namespace kel
