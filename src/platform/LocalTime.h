#pragma once

#include <functional>

namespace platform {

/// Hour of the local day, 0 to 23, from the system clock unless a test installed a clock.
int localHour();

/// Replaces the clock behind localHour(); an empty function restores the system clock.
void setLocalHourSource(std::function<int()> source);

}  // namespace platform
