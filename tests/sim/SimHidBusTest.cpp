/*
 * Tests a simulated HID bus as the program's device controller sees it. Device-change notices are
 * posted to the event loop, one for each plug or unplug plus one at start, and a notice is never
 * raised inside its own handler. Devices are checked out by vendor and product id in plug order.
 * Each device's input reports arrive in order and only while it is plugged in and checked out. The
 * fixture owns the bus and records every delivered report, so most tests plug, check out, send,
 * and then wait on the event loop.
 */
#include "device/TesterIdentity.h"
#include "EventWait.h"
#include "SimHidBus.h"

#include <gtest/gtest.h>

namespace {

using hid::HidDevice;
using hid::HidDeviceController;
using sim::SimHidBus;
using sim::SimHidDevice;
using hidtest::runEventsFor;
using hidtest::waitFor;

// The real tester's ids. Devices made by `device` use them by default, so CheckOutByID with these
// ids finds them.
constexpr quint16 kVid = device::VendorId;
constexpr quint16 kPid = device::ProductId;

std::shared_ptr<SimHidDevice> device(const char* product, quint16 vid = kVid, quint16 pid = kPid)
{
    return std::make_shared<SimHidDevice>(vid, pid, QString::fromLatin1(product), device::Manufacturer);
}

// The defaulted == lets a whole QList of reports be compared in one EXPECT_EQ.
struct Report {
    HidDevice* device;
    quint8 reportId;
    QByteArray data;
    bool operator==(const Report&) const = default;
};

class SimHidBusTest : public ::testing::Test {
protected:
    // Runs the event loop until the notices posted so far have been raised or dropped.
    void settle() { runEventsFor(20); }

    // Plugs the device in and checks it out; the bus holds no earlier device with its ids.
    HidDevice* plugAndCheckOut(const std::shared_ptr<SimHidDevice>& d)
    {
        // Uses EXPECT rather than ASSERT, so a failed check-out returns null and the callers'
        // ASSERT_NE stops the test.
        bus.plug(d);
        HidDevice* held = nullptr;
        EXPECT_TRUE(bus.CheckOutByID(held, d->vendorId(), d->productId()));
        return held;
    }

    void recordReports()
    {
        // Connected without a context object, so the recording lasts as long as the bus.
        QObject::connect(&bus, &HidDeviceController::OnDeviceData,
                         [this](HidDevice* d, quint8 id, const QByteArray& data) { reports.append({d, id, data}); });
    }

    SimHidBus bus;
    QList<Report> reports;
};

// The counter is still 0 right after connecting, which shows the bus raises its start notice
// later, from the event loop, and not in its constructor.
TEST_F(SimHidBusTest, RaisesTheFirstNoticeFromTheEventLoop)
{
    int notices = 0;
    QObject::connect(&bus, &HidDeviceController::OnDeviceChange, [&] { ++notices; });
    EXPECT_EQ(notices, 0);
    ASSERT_TRUE(waitFor([&] { return bus.deviceChangeCount() == 1; }));
    EXPECT_EQ(notices, 1);
}

TEST_F(SimHidBusTest, RaisesOneNoticePerPlugAndUnplug)
{
    // Lets the start notice pass first, so the count is 1 before the plugs. The two plugs bring it
    // to 3, and one real unplug brings it to 4.
    settle();
    auto a = device("a");
    auto b = device("b");
    bus.plug(a);
    bus.plug(b);
    EXPECT_EQ(bus.deviceChangeCount(), 1); // queued, not raised inside plug
    ASSERT_TRUE(waitFor([&] { return bus.deviceChangeCount() == 3; }));
    bus.unplug(a);
    bus.unplug(a); // no longer on the bus: no notice
    settle();
    EXPECT_EQ(bus.deviceChangeCount(), 4);
}

TEST_F(SimHidBusTest, ADevicePluggedBeforeStartIsFoundByTheFirstNotice)
{
    auto a = device("there at start");
    // The device is on the bus before the start notice, which therefore covers it. The count stays
    // 1 after settling, so no second notice is raised for it.
    bus.plugBeforeStart(a);
    HidDevice* held = nullptr;
    ASSERT_TRUE(waitFor([&] { return bus.deviceChangeCount() == 1; }));
    settle();
    EXPECT_EQ(bus.deviceChangeCount(), 1);
    ASSERT_TRUE(bus.CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(held->ProductName(), "there at start");
}

TEST_F(SimHidBusTest, NeverNestsTheNoticeAndDropsOnesThatComeWhileItsHandlerRuns)
{
    int depth = 0;
    int maxDepth = 0;
    int runs = 0;
    // During the first run, the handler plugs a device and keeps the event loop running. The
    // notice for that plug falls inside the handler and must be dropped, not nested or raised
    // later, so runs, depth and the count all stay 1.
    QObject::connect(&bus, &HidDeviceController::OnDeviceChange, [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        if (runs == 1) {
            bus.plug(device("during the handler"));
            runEventsFor(50); // the handler keeps the event loop running, as an update does
        }
        --depth;
    });
    ASSERT_TRUE(waitFor([&] { return runs == 1 && depth == 0; }));
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(bus.deviceChangeCount(), 1);
}

TEST_F(SimHidBusTest, HandsOutTheFirstFreeDeviceWithTheIdsInPlugOrder)
{
    bus.plug(device("first"));
    bus.plug(device("other ids", 0x1234, 0x5678));
    bus.plug(device("second"));

    HidDevice* d1 = nullptr;
    HidDevice* d2 = nullptr;
    // Starts non-null, so the failed check-out below can be seen to reset it to null. The pointer
    // is never dereferenced.
    HidDevice* d3 = reinterpret_cast<HidDevice*>(&d1); // any non-null value
    ASSERT_TRUE(bus.CheckOutByID(d1, kVid, kPid));
    ASSERT_TRUE(bus.CheckOutByID(d2, kVid, kPid));
    EXPECT_FALSE(bus.CheckOutByID(d3, kVid, kPid));
    EXPECT_EQ(d3, nullptr);
    EXPECT_EQ(d1->ProductName(), "first");
    EXPECT_EQ(d1->VendorName(), device::Manufacturer);
    EXPECT_EQ(d2->ProductName(), "second");
    EXPECT_EQ(d1->VendorID(), kVid);
    EXPECT_EQ(d1->ProductID(), kPid);
    EXPECT_EQ(bus.checkedOutCount(), 2);

    // CheckIn takes the pointer by reference and clears it. The freed "first" device is then
    // handed out again before any later one.
    bus.CheckIn(d1);
    EXPECT_EQ(d1, nullptr);
    EXPECT_EQ(bus.checkedOutCount(), 1);
    ASSERT_TRUE(bus.CheckOutByID(d3, kVid, kPid));
    EXPECT_EQ(d3->ProductName(), "first");
}

TEST_F(SimHidBusTest, DeliversReportsInOrderFromTheEventLoop)
{
    recordReports();
    auto a = device("a");
    HidDevice* held = plugAndCheckOut(a);
    ASSERT_NE(held, nullptr);

    // A report sent without an id is delivered with id 0, as the expected list shows.
    a->sendInputReport("one");
    a->sendInputReport("two", 3);
    a->sendInputReport("three");
    EXPECT_TRUE(reports.isEmpty()); // never inside the call that sends
    ASSERT_TRUE(waitFor([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports, (QList<Report>{{held, 0, "one"}, {held, 3, "two"}, {held, 0, "three"}}));
}

// Device a's handler runs a nested event loop while handling "a1". b's report must still arrive
// meanwhile, but a's next report must wait until a's handler returns, so nestedA stays 0 and the
// order is a1, b1, a2.
TEST_F(SimHidBusTest, ADevicesNextReportWaitsForItsHandlerWhileOthersGoOn)
{
    auto a = device("a");
    auto b = device("b");
    HidDevice* heldA = plugAndCheckOut(a);
    ASSERT_NE(plugAndCheckOut(b), nullptr);

    QList<QByteArray> order;
    bool inHandlerOfA = false;
    int nestedA = 0;
    QObject::connect(&bus, &HidDeviceController::OnDeviceData, [&](HidDevice* d, quint8, const QByteArray& data) {
        order.append(data);
        if (d != heldA)
            return;
        if (inHandlerOfA)
            ++nestedA;
        if (data == "a1") {
            inHandlerOfA = true;
            // A nested loop, as a reply wait runs: it ends once b's report has come.
            waitFor([&] { return order.contains("b1"); });
            runEventsFor(30);
            inHandlerOfA = false;
        }
    });
    a->sendInputReport("a1");
    a->sendInputReport("a2");
    b->sendInputReport("b1");

    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(nestedA, 0);
    EXPECT_EQ(order, (QList<QByteArray>{"a1", "b1", "a2"}));
}

TEST_F(SimHidBusTest, RecordsTheExactBytesWrittenAndNoMore)
{
    auto a = device("a");
    // The declared output length is 33, yet the writes below of 65 and 5 bytes are both taken in
    // full. Each is recorded exactly as long as it was written.
    a->setOutputReportLength(33);
    HidDevice* held = plugAndCheckOut(a);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Caps().OutputReportByteLength, 33);

    QByteArray buffer(65, '\0');
    // Byte 0 stays 0 as the report id, and the command text starts at byte 1.
    buffer.replace(1, 11, "KRV52_FUNC|");
    quint32 written = 0;
    ASSERT_TRUE(held->WriteFile(buffer.constData(), 65, written));
    EXPECT_EQ(written, 65u);
    ASSERT_TRUE(held->WriteFile(buffer.constData(), 5, written));
    EXPECT_EQ(written, 5u);

    const QList<QByteArray> expected{buffer, buffer.left(5)};
    EXPECT_EQ(a->writtenReports(), expected);
    EXPECT_EQ(bus.allWrittenReports(), expected);

    // A failing write reports 0 bytes written and adds nothing to the record.
    a->setWritesFail(true);
    EXPECT_FALSE(held->WriteFile(buffer.constData(), 65, written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(a->writtenReports(), expected);
}

TEST_F(SimHidBusTest, AnUnpluggedDeviceDeliversNothingAndTakesNoWrites)
{
    recordReports();
    auto a = device("a");
    HidDevice* held = plugAndCheckOut(a);
    ASSERT_NE(held, nullptr);
    a->sendInputReport("queued before the unplug");

    // The unplug drops the report that was already queued. A report sent afterwards is dropped as
    // well.
    bus.unplug(a);
    EXPECT_FALSE(held->IsPluggedIn());
    a->sendInputReport("sent after the unplug");
    const QByteArray report(65, '\0');
    // Starts at 7 so the failed write can be seen to reset the count to 0.
    quint32 written = 7;
    EXPECT_FALSE(held->WriteFile(report.constData(), 65, written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(bus.isCheckedOut(*a)); // until its holder gives it back
    settle();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(a->writtenReports().isEmpty());
    EXPECT_TRUE(bus.allWrittenReports().isEmpty());

    // Plugged in again, it is a new interface for the next check-out.
    bus.plug(a);
    HidDevice* again = nullptr;
    ASSERT_TRUE(bus.CheckOutByID(again, kVid, kPid));
    EXPECT_TRUE(again->IsPluggedIn());
    EXPECT_FALSE(held->IsPluggedIn());
    bus.CheckIn(held);
    EXPECT_TRUE(bus.isCheckedOut(*a));
}

// Neither a report sent before the check-out nor one still queued at the check-in is delivered,
// and nothing arrives after the check-in.
TEST_F(SimHidBusTest, ACheckedInDeviceDeliversNothing)
{
    recordReports();
    auto a = device("a");
    bus.plug(a);
    a->sendInputReport("before the check-out");
    HidDevice* held = nullptr;
    ASSERT_TRUE(bus.CheckOutByID(held, kVid, kPid));
    a->sendInputReport("queued at the check-in");
    bus.CheckIn(held);
    a->sendInputReport("after the check-in");
    settle();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(bus.isCheckedOut(*a));
}

TEST_F(SimHidBusTest, ADeviceCanBeCheckedInFromItsOwnDataHandler)
{
    auto a = device("a");
    HidDevice* held = plugAndCheckOut(a);
    ASSERT_NE(held, nullptr);
    QList<QByteArray> received;
    QObject::connect(&bus, &HidDeviceController::OnDeviceData, [&](HidDevice*, quint8, const QByteArray& data) {
        received.append(data);
        // Checks the device in from inside its own handler. The already queued "two" is then
        // dropped, and `held` is cleared.
        bus.CheckIn(held);
    });
    a->sendInputReport("one");
    a->sendInputReport("two");
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    settle();
    EXPECT_EQ(received, QList<QByteArray>{"one"});
    EXPECT_EQ(held, nullptr);
}

} // namespace
