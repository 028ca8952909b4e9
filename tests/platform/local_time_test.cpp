#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/local_time.h"

namespace qeli::platform {
namespace {

// The fields in a fixed zone, so that the cases hold on every machine.
class LocalTimeTest : public ::testing::Test {
protected:
    LocalTimeTest() {
        if (const char* zone = std::getenv("TZ")) m_previous = zone;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    ~LocalTimeTest() override {
        if (m_previous) setenv("TZ", m_previous->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_previous;
};

TEST_F(LocalTimeTest, FieldsAreThoseOfTheLocalZone) {
    const struct {
        int64_t unixMs;
        LocalTime expected;
    } cases[] = {
        // 2026-12-12 23:30:00.250 UTC is Sunday morning in Tokyo.
        {1797118200250, {2026, 12, 13, 8, 30, 0, 250, 0}},
        // 2024-02-29 14:59:59.999 UTC: the leap day's last millisecond there, a Thursday.
        {1709218799999, {2024, 2, 29, 23, 59, 59, 999, 4}},
        // Before 1970 the millisecond still counts up within its second.
        {-1, {1970, 1, 1, 8, 59, 59, 999, 4}},
    };
    for (const auto& c : cases) {
        auto got = localTimeAt(c.unixMs);
        ASSERT_TRUE(got) << c.unixMs;
        const LocalTime& e = c.expected;
        EXPECT_EQ((std::array{got->year, got->month, got->day, got->hour, got->minute, got->second, got->millisecond,
                              got->weekday}),
                  (std::array{e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond, e.weekday}))
            << c.unixMs;
    }
}

}  // namespace
}  // namespace qeli::platform
