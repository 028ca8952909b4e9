// The wall clock in the player's time zone, for the scripts' date and time queries. Waits never use
// it: they go through clock.h, which headless runs drive in virtual time.
#pragma once

#include <cstdint>
#include <optional>

namespace qeli::platform {

struct LocalTime {
    int32_t year = 0;         // four digits
    int32_t month = 0;        // 1-12
    int32_t day = 0;          // of the month, 1-31
    int32_t hour = 0;         // 0-23
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;  // of the current second
    int32_t weekday = 0;      // 0 Sunday
};

// The local time at a moment given in milliseconds since 1970-01-01 UTC; null when the system cannot
// convert it.
std::optional<LocalTime> localTimeAt(int64_t unixMs);
std::optional<LocalTime> localTimeNow();

}  // namespace qeli::platform
