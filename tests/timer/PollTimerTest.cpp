#include "timer/PollTimer.h"

#include "EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kInterval = 50;
// Long enough for any loaded machine to deliver a due tick; only bounds how long a test waits.
constexpr int kPatience = 10000;
// How long a slow handler runs; off the interval's phase, so a timer that kept its own rhythm
// during the handler would tick less than one interval after the handler returned.
constexpr int kHandlerWait = 3 * kInterval + kInterval / 2;

// Runs the event loop (nested when called inside a handler) for `ms` milliseconds.
using hidtest::runEventsFor;

// Runs the event loop until `done` holds or the patience runs out; returns `done()`.
bool runEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kPatience)
        runEventsFor(5);
    return done();
}

// Blocks the main thread, so the timer's wait runs out while no event is handled.
void blockFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Records the ticks of a timer whose handler is slow on its first run.
struct SlowFirstTick {
    QElapsedTimer clock;
    int ticks = 0;
    int ticksDuringFirst = 0;
    qint64 firstReturned = -1;
    std::vector<qint64> later; // when each tick after the first came

    SlowFirstTick(timer::PollTimer& poll, std::function<void()> slow)
    {
        clock.start();
        poll.setHandler([this, slow = std::move(slow)] {
            if (++ticks > 1) {
                later.push_back(clock.elapsed());
                return;
            }
            slow();
            ticksDuringFirst = ticks;
            firstReturned = clock.elapsed();
        });
    }
};

TEST(PollTimer, FirstTickComesOneIntervalAfterStart)
{
    timer::PollTimer poll(kInterval);
    QElapsedTimer clock;
    qint64 firstTick = -1;
    int ticks = 0;
    poll.setHandler([&] {
        if (++ticks == 1)
            firstTick = clock.elapsed();
    });
    EXPECT_FALSE(poll.isEnabled());
    clock.start();
    poll.start();
    EXPECT_TRUE(poll.isEnabled());
    ASSERT_TRUE(runEventsUntil([&] { return ticks >= 1; }));
    EXPECT_GE(firstTick, kInterval - 1);
}

TEST(PollTimer, DoesNotTickBeforeStart)
{
    timer::PollTimer poll(kInterval);
    int ticks = 0;
    poll.setHandler([&] { ++ticks; });
    runEventsFor(3 * kInterval);
    EXPECT_EQ(ticks, 0);
}

TEST(PollTimer, NextWaitStartsWhenTheHandlerHasReturned)
{
    // A handler that waits on a nested loop, as a reply wait does, and one that blocks, as a
    // slow write does: neither sees a second tick meanwhile, and the next one comes a full
    // interval after it has returned.
    const std::function<void()> slowHandlers[] = {
        [] { runEventsFor(kHandlerWait); },
        [] { blockFor(kHandlerWait); },
    };
    for (std::size_t variant = 0; variant < std::size(slowHandlers); ++variant) {
        timer::PollTimer poll(kInterval);
        SlowFirstTick record(poll, slowHandlers[variant]);
        poll.start();
        ASSERT_TRUE(runEventsUntil([&] { return record.ticks >= 2; })) << "variant " << variant;
        EXPECT_EQ(record.ticksDuringFirst, 1) << "variant " << variant;
        EXPECT_GE(record.later[0] - record.firstReturned, kInterval - 1) << "variant " << variant;
    }
}

TEST(PollTimer, KeepsTickingWhileEnabled)
{
    timer::PollTimer poll(kInterval);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    poll.setHandler([&] { ticks.push_back(clock.elapsed()); });
    poll.start();
    ASSERT_TRUE(runEventsUntil([&] { return ticks.size() >= 4; }));
    poll.stop();
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], kInterval - 1) << "gap before tick " << i;
}

TEST(PollTimer, StopInsideTheHandlerEndsTicking)
{
    timer::PollTimer poll(kInterval);
    int ticks = 0;
    poll.setHandler([&] {
        ++ticks;
        poll.stop();
    });
    poll.start();
    ASSERT_TRUE(runEventsUntil([&] { return ticks >= 1; }));
    EXPECT_FALSE(poll.isEnabled());
    runEventsFor(4 * kInterval);
    EXPECT_EQ(ticks, 1);
}

TEST(PollTimer, StopDropsATickThatIsDue)
{
    timer::PollTimer poll(kInterval);
    int ticks = 0;
    poll.setHandler([&] { ++ticks; });
    poll.start();
    blockFor(3 * kInterval);
    poll.stop();
    runEventsFor(4 * kInterval);
    EXPECT_EQ(ticks, 0);
}

TEST(PollTimer, StopFromAnotherHandlerDropsItsDueTick)
{
    // The first timer's tick is due earlier, so its handler runs first and stops the second,
    // whose tick is due by then as well.
    timer::PollTimer first(kInterval);
    timer::PollTimer second(2 * kInterval);
    int firstTicks = 0;
    int secondTicks = 0;
    first.setHandler([&] {
        ++firstTicks;
        second.stop();
        first.stop();
    });
    second.setHandler([&] { ++secondTicks; });
    first.start();
    second.start();
    blockFor(4 * kInterval);
    ASSERT_TRUE(runEventsUntil([&] { return firstTicks >= 1; }));
    runEventsFor(4 * kInterval);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(secondTicks, 0);
}

TEST(PollTimer, StopThenStartRestartsTheWait)
{
    timer::PollTimer poll(kInterval);
    QElapsedTimer clock;
    int ticks = 0;
    qint64 firstTick = -1;
    poll.setHandler([&] {
        if (++ticks == 1)
            firstTick = clock.elapsed();
    });
    poll.start();
    blockFor(3 * kInterval);
    poll.stop();
    clock.start();
    poll.start();
    ASSERT_TRUE(runEventsUntil([&] { return ticks >= 1; }));
    EXPECT_GE(firstTick, kInterval - 1);
}

TEST(PollTimer, StartInsideItsOwnHandlerKeepsOneWait)
{
    // Each variant calls start() from inside the handler, then waits on a nested loop: the
    // next wait must not begin before the handler returns, and it must be one wait only.
    const std::function<void(timer::PollTimer&)> restarts[] = {
        [](timer::PollTimer& t) { t.start(); },
        [](timer::PollTimer& t) { t.start(); t.start(); },
        [](timer::PollTimer& t) { t.stop(); t.start(); },
    };
    for (std::size_t variant = 0; variant < std::size(restarts); ++variant) {
        timer::PollTimer poll(kInterval);
        SlowFirstTick record(poll, [&] {
            restarts[variant](poll);
            runEventsFor(kHandlerWait);
        });
        poll.start();
        ASSERT_TRUE(runEventsUntil([&] { return record.later.size() >= 3; })) << "variant " << variant;
        poll.stop();
        EXPECT_EQ(record.ticksDuringFirst, 1) << "variant " << variant;
        EXPECT_GE(record.later[0] - record.firstReturned, kInterval - 1) << "variant " << variant;
        for (std::size_t i = 1; i < record.later.size(); ++i)
            EXPECT_GE(record.later[i] - record.later[i - 1], kInterval - 1) << "variant " << variant;
    }
}

TEST(PollTimer, StartWhileWaitingKeepsTheCurrentWait)
{
    // A restarted wait would still have its full interval to go; the kept one is due now,
    // so the tick arrives without any further waiting.
    timer::PollTimer poll(4 * kInterval);
    int ticks = 0;
    poll.setHandler([&] { ++ticks; });
    poll.start();
    blockFor(6 * kInterval);
    poll.start();
    for (int pass = 0; pass < 3 && ticks == 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
}

} // namespace
