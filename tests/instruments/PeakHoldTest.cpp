#include "instruments/PeakHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using instruments::PeakHold;

namespace {

constexpr int kWaitMs = 2000;

// Readings falling from 8,0 to 0,0 bar in steps of 0,2 every 200 ms, then none: the hand must
// step down after them, resting above the latest reading for no longer than one wait and one
// reading, and end at 0.
TEST(PeakHold, StepsDownAfterFallingReadings)
{
    constexpr int kReadingEveryMs = 200;
    constexpr int kReadings = 41;
    PeakHold hold(0, kWaitMs);
    double latest = 0;
    double resting = hold.value();
    std::int64_t restingSince = 0;
    for (std::int64_t now = 0; now <= 14000; now += 50) {
        hold.reach(now);
        if (now % kReadingEveryMs == 0 && now / kReadingEveryMs < kReadings) {
            latest = std::round(80 - 2.0 * double(now / kReadingEveryMs)) / 10;
            hold.take(latest, now);
        }
        if (hold.value() != resting || hold.value() <= latest) {
            resting = hold.value();
            restingSince = now;
        }
        ASSERT_LE(now - restingSince, kWaitMs + kReadingEveryMs)
            << "at " << now << " ms the hand rests at " << hold.value() << " over " << latest;
    }
    EXPECT_EQ(hold.value(), 0);
    EXPECT_FALSE(hold.waitEnd());
}

TEST(PeakHold, FollowsHoldsAndFallsBack)
{
    struct Step {
        std::int64_t at;
        std::optional<double> reading; // none: only the clock moves on
        double value;
        std::optional<std::int64_t> waitEnd;
    };
    const Step steps[] = {
        {0,    5.0,          5.0, 2000},
        {500,  3.0,          5.0, 2000},         // below: the wait runs on
        {1000, 5.0,          5.0, 3000},         // equal: the wait starts anew
        {1500, 3.0,          5.0, 3000},
        {2999, std::nullopt, 5.0, 3000},
        {3000, std::nullopt, 3.0, std::nullopt}, // falls back to the latest reading
        {3200, 3.0,          3.0, 5200},
        {3400, 2.0,          3.0, 5200},
        {5200, std::nullopt, 2.0, std::nullopt},
        {5600, 1.0,          2.0, 7600},         // below after a fall-back: a new wait
        {7600, std::nullopt, 1.0, std::nullopt},
        {8000, 4.0,          4.0, 10000},
        {8100, 0.5,          4.0, 10000},
        {10500, 0.2,         0.5, 12500},        // late: the passed wait falls back first
    };
    PeakHold hold(0, kWaitMs);
    for (const Step& s : steps) {
        if (s.reading)
            hold.take(*s.reading, s.at);
        else
            hold.reach(s.at);
        EXPECT_EQ(hold.value(), s.value) << "at " << s.at;
        EXPECT_EQ(hold.waitEnd(), s.waitEnd) << "at " << s.at;
    }
}

} // namespace
