/*
 * Converts a Unix millisecond count to the player's local calendar time.
 */
#include "platform/local_time.h"

#include <chrono>
#include <ctime>

namespace qeli::platform {

std::optional<LocalTime> localTimeAt(int64_t unixMs) {
    // Floor division, so that a moment before 1970 keeps a millisecond within 0-999.
    int64_t seconds = unixMs / 1000;
    // Example: -1500 ms divides to -1 s and -500 ms, and the correction gives -2 s and 500 ms.
    int64_t millisecond = unixMs % 1000;
    if (millisecond < 0) {
        millisecond += 1000;
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) return std::nullopt;
    // struct tm counts years from 1900 and months from 0.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min,         local.tm_sec,     static_cast<int32_t>(millisecond), local.tm_wday};
}

std::optional<LocalTime> localTimeNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return localTimeAt(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace qeli::platform
