#include "SimWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace simwait {

void forPass(const sim::SimHidBus& bus, int before)
{
    QElapsedTimer clock;
    clock.start();
    while (bus.deviceChangeCount() <= before && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(bus.deviceChangeCount(), before) << "no device-change pass";
}

void reply(sim::SimTester& tester, const QString& text)
{
    tester.sendInputReport(sim::SimTester::makeReply(text));
    QElapsedTimer clock;
    clock.start();
    while (tester.pendingInputReports() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(tester.pendingInputReports(), 0) << "reply not delivered: " << text.toStdString();
}

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace simwait
