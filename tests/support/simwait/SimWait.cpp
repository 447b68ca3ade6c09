#include "SimWait.h"

#include "EventWait.h"

#include <gtest/gtest.h>

namespace simwait {

namespace {
// How long a wait may take before it fails the running test.
constexpr int kPatienceMs = 5000;
} // namespace

void forPass(const sim::SimHidBus& bus, int before)
{
    hidtest::waitFor([&] { return bus.deviceChangeCount() > before; }, kPatienceMs);
    ASSERT_GT(bus.deviceChangeCount(), before) << "no device-change pass";
}

void reply(sim::SimTester& tester, const QString& text)
{
    tester.sendInputReport(sim::SimTester::makeReply(text));
    hidtest::waitFor([&] { return tester.pendingInputReports() == 0; }, kPatienceMs);
    ASSERT_EQ(tester.pendingInputReports(), 0) << "reply not delivered: " << text.toStdString();
}

void pump(int ms)
{
    hidtest::pumpFor(ms);
}

} // namespace simwait
