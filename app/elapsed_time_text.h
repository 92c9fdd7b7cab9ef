#pragma once

#include "app/long_time_format.h"

#include <chrono>
#include <string>

namespace app {

// `elapsed` as a time of day in `format`: rounded to whole milliseconds, reduced modulo one day,
// the fraction of a second dropped. A negative interval shows its magnitude. The hour follows
// the pattern (a 12-hour clock shows 0 hours as 12, with the AM or PM marker), minutes and
// seconds always have two digits; %k and %l give the hour without padding.
std::string FormatElapsed(std::chrono::nanoseconds elapsed, const LongTimeFormat& format);

// "Time:", the elapsed time and " !": the message shown at the end of a run.
std::string ElapsedTimeMessage(std::chrono::nanoseconds elapsed, const LongTimeFormat& format);

} // namespace app
