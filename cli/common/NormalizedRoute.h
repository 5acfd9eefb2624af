// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The route made absolute and cleaned without looking at the disk: no "."
// parts, no empty parts, no trailing "/" (".." stays: a link may lie
// before it). "./f", "f/" and "f" are one route.
std::string normalizedRoute(const std::string& route);
