// The platform clock's absolute sleep: it never ends before its deadline, and
// a deadline already past returns at once.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(SleepUntilMs, EndsOnOrAfterItsDeadline) {
    for (uint32_t ahead : {1u, 5u, 12u}) {
        const uint32_t target = TimeMs() + ahead;
        SleepUntilMs(target);
        EXPECT_GE(static_cast<int32_t>(TimeMs() - target), 0) << ahead;
    }
    // Past deadlines, also one that is "ahead" only across the wrap.
    const uint32_t before = TimeMs();
    SleepUntilMs(before - 5);
    SleepUntilMs(before - 0x80000000u);
    EXPECT_LT(static_cast<int32_t>(TimeMs() - before), 1000);
}

}  // namespace
