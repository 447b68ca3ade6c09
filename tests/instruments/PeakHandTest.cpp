#include "instruments/AngularGauge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using instruments::AngularGauge;
using instruments::PeakHand;

namespace {

constexpr int kLongWaitMs = 60000;  // never passes during a test

// Runs the event loop until `done` holds or a generous bound passes.
template <typename Predicate>
bool processEventsUntil(Predicate done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

TEST(PeakHandTest, AddedInMaximumModeWithTheTwoSecondReset)
{
    AngularGauge gauge;
    gauge.setScale(0, 10);
    PeakHand* peak = gauge.addPeakHand("GaugeOilMaxHand");
    EXPECT_EQ(gauge.peakHand(), peak);
    EXPECT_EQ(gauge.findChild<PeakHand*>("GaugeOilMaxHand"), peak);
    EXPECT_EQ(peak->autoResetInterval(), 2000);
    EXPECT_EQ(peak->value(), 0);
}

TEST(PeakHandTest, FollowsReadingsAtOrAboveAndHoldsOverLowerOnes)
{
    AngularGauge gauge;
    gauge.setScale(0, 10);
    PeakHand* peak = gauge.addPeakHand("peak", kLongWaitMs);
    const struct {
        double reading;
        double peak;
    } steps[] = {{2.5, 2.5}, {6.0, 6.0}, {3.0, 6.0}, {6.0, 6.0}, {12.5, 12.5}, {0, 12.5}};
    for (const auto& step : steps) {
        gauge.SetValue(step.reading);
        EXPECT_EQ(peak->value(), step.peak) << "after " << step.reading;
        EXPECT_EQ(gauge.value(), step.reading);
    }
}

TEST(PeakHandTest, ReadingAtOrAboveRestartsTheWaitAndALowerOneDoesNot)
{
    AngularGauge gauge;
    gauge.setScale(0, 10);
    gauge.addPeakHand("peak", kLongWaitMs);
    auto* wait = gauge.peakHand()->findChild<QTimer*>("autoReset");
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->isActive());

    gauge.SetValue(5);
    ASSERT_TRUE(wait->isActive());
    QThread::msleep(30);
    const int before = wait->remainingTime();
    ASSERT_LT(before, kLongWaitMs - 20);
    gauge.SetValue(5);      // equal to the peak: starts the wait anew
    EXPECT_GT(wait->remainingTime(), before);

    QThread::msleep(30);
    const int held = wait->remainingTime();
    gauge.SetValue(4);      // below the peak: the wait runs on
    EXPECT_LE(wait->remainingTime(), held);
}

TEST(PeakHandTest, FallsBackToTheCurrentReadingWhenTheWaitPasses)
{
    AngularGauge gauge;
    gauge.setScale(0, 10);
    PeakHand* peak = gauge.addPeakHand("peak", 20);
    gauge.SetValue(6);
    gauge.SetValue(2);
    EXPECT_EQ(peak->value(), 6);
    ASSERT_TRUE(processEventsUntil([&] { return peak->value() != 6; }));
    EXPECT_EQ(peak->value(), 2);

    // A reading that keeps falling gets the next wait, so the hand steps down after it.
    gauge.SetValue(1.5);
    EXPECT_EQ(peak->value(), 2);
    ASSERT_TRUE(processEventsUntil([&] { return peak->value() != 2; }));
    EXPECT_EQ(peak->value(), 1.5);

    // From there it follows again, also readings below the old peak.
    gauge.SetValue(3);
    EXPECT_EQ(peak->value(), 3);
    gauge.SetValue(1);
    ASSERT_TRUE(processEventsUntil([&] { return peak->value() != 3; }));
    EXPECT_EQ(peak->value(), 1);
}

} // namespace
