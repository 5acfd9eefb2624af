// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPacing.h"
#include "VendorLinks.h"
#include "weblinks/WindowServices.h"

namespace kel {

// What Kelsieve's windows need from the world beyond what every window does.
struct SiftServices : WindowServices {
    VendorLinks links = VendorLinks::defaults();
    RunPacing pacing;
};

} // namespace kel
