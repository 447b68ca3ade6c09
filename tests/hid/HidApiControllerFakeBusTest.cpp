#include "device/TesterIdentity.h"
#include "EventWait.h"
#include "FakeHidApi.h"
#include "hid/HidApiController.h"

#include <gtest/gtest.h>

namespace {

using hid::HidApiController;
using hid::HidDevice;
using hid::HidDeviceController;
using hidtest::waitFor;

constexpr quint16 kVid = device::VendorId;
constexpr quint16 kPid = device::ProductId;

// The real controller over the fake hidapi library of this test program.
class HidApiControllerFakeBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakehid::reset();
        fakehid::plug("mouse", 0x046D, 0xC077, "Mouse", "Maker");
        fakehid::plug("tester", kVid, kPid, device::TesterProduct, device::Manufacturer);
        fakehid::plug("bootloader", kVid, kPid, device::BootloaderProduct, device::Manufacturer);
        controller = std::make_unique<HidApiController>();
        QObject::connect(controller.get(), &HidDeviceController::OnDeviceChange, [this] {
            ++notices;
            pluggedAtNotice = held && held->IsPluggedIn();
        });
        QObject::connect(controller.get(), &HidDeviceController::OnDeviceData,
                         [this](HidDevice* d, quint8 id, const QByteArray& data) {
                             if (onData)
                                 onData(d, id, data);
                         });
        ASSERT_TRUE(waitFor([&] { return notices == 1; }));
    }

    void TearDown() override
    {
        controller.reset();
        for (const char* path : {"tester", "bootloader", "firmware"})
            EXPECT_EQ(fakehid::openHandles(path), 0) << path;
    }

    hidtest::Watchdog watchdog;
    std::unique_ptr<HidApiController> controller;
    HidDevice* held = nullptr;
    int notices = 0;
    bool pluggedAtNotice = true;
    std::function<void(HidDevice*, quint8, const QByteArray&)> onData;
};

TEST_F(HidApiControllerFakeBusTest, HandsOutTheFirstFreeInterfaceWithTheIds)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(held->ProductName(), device::TesterProduct);
    EXPECT_EQ(held->VendorName(), device::Manufacturer);
    EXPECT_TRUE(held->IsPluggedIn());
    EXPECT_EQ(held->Caps().OutputReportByteLength, 65); // no readable descriptor
    EXPECT_EQ(fakehid::openHandles("tester"), 1);      // read and written through one handle

    HidDevice* second = nullptr;
    ASSERT_TRUE(controller->CheckOutByID(second, kVid, kPid));
    EXPECT_EQ(second->ProductName(), device::BootloaderProduct);
    HidDevice* third = held;
    EXPECT_FALSE(controller->CheckOutByID(third, kVid, kPid));
    EXPECT_EQ(third, nullptr);

    controller->CheckIn(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(fakehid::openHandles("tester"), 0);
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(held->ProductName(), device::TesterProduct);
}

TEST_F(HidApiControllerFakeBusTest, WritesTheExactBytesAndHandsReportsOnInOrder)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    QList<QByteArray> received;
    onData = [&](HidDevice* d, quint8 id, const QByteArray& data) {
        EXPECT_EQ(d, held);
        EXPECT_EQ(id, 0); // unnumbered reports come without their id byte
        received.append(data);
    };
    QByteArray report(65, '\0');
    report.replace(1, 11, "KRV52_VERS|");
    quint32 written = 0;
    ASSERT_TRUE(held->WriteFile(report.constData(), 65, written));
    EXPECT_EQ(written, 65u);
    EXPECT_EQ(fakehid::written("tester"), QList<QByteArray>{report});

    fakehid::sendReport("tester", "KRV52_VERS|120|004");
    fakehid::sendReport("tester", "KRV52_FUNC|OIL_");
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QList<QByteArray>{"KRV52_VERS|120|004", "KRV52_FUNC|OIL_"}));
}

// Reports come while the main thread writes: each is handed on, none stays behind in a handle
// that nobody reads, and no read shares the handle with a write.
TEST_F(HidApiControllerFakeBusTest, EveryReportIsReadWhileWritesGoOn)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    QList<QByteArray> received;
    onData = [&](HidDevice*, quint8, const QByteArray& data) { received.append(data); };
    const QByteArray report(65, '\x5A');
    QList<QByteArray> sent;
    for (int i = 0; i < 200; ++i) {
        sent << QByteArray::number(i);
        fakehid::sendReport("tester", sent.last());
        quint32 written = 0;
        ASSERT_TRUE(held->WriteFile(report.constData(), 65, written));
        if (i % 10 == 0)
            hidtest::pumpFor(2);
    }
    ASSERT_TRUE(waitFor([&] { return received.size() == sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_EQ(fakehid::written("tester").size(), 200);
    EXPECT_EQ(fakehid::unreadReports("tester"), 0);
    EXPECT_EQ(fakehid::overlappingCalls("tester"), 0);
}

TEST_F(HidApiControllerFakeBusTest, MarksAnUnpluggedDeviceBeforeTheNoticeAndFailsItsWrites)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    fakehid::unplug("tester");
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
    EXPECT_FALSE(pluggedAtNotice);
    EXPECT_FALSE(held->IsPluggedIn());
    const QByteArray report(65, '\0');
    quint32 written = 0;
    EXPECT_FALSE(held->WriteFile(report.constData(), 65, written));

    controller->CheckIn(held);
    hidtest::runEventsFor(1200); // two re-scans of a bus that has not changed
    EXPECT_EQ(notices, 2);

    fakehid::plug("other", 0x1234, 0x0001, "Keyboard", "Maker");
    ASSERT_TRUE(waitFor([&] { return notices == 3; }));
}

TEST_F(HidApiControllerFakeBusTest, ANodeWithoutRightsIsSkippedAndReportedOncePerAppearance)
{
    QStringList refused;
    QObject::connect(controller.get(), &HidDeviceController::OnAccessDenied,
                     [&](const QString& path) { refused << path; });
    fakehid::denyAccess("tester");

    // The next interface with the ids is handed out; the refusal is raised after the check-out.
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(held->ProductName(), device::BootloaderProduct);
    EXPECT_TRUE(refused.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(refused, QStringList{"tester"});

    // Asked again and again while the node stays: said once.
    HidDevice* none = nullptr;
    EXPECT_FALSE(controller->CheckOutByID(none, kVid, kPid));
    controller->CheckIn(held);
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    controller->CheckIn(held);
    hidtest::runEventsFor(100);
    EXPECT_EQ(refused.size(), 1);

    // Unplugged and plugged again (now behind the bootloader, which stays held), still
    // without rights: said again.
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    fakehid::unplug("tester");
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
    fakehid::plug("tester", kVid, kPid, device::TesterProduct, device::Manufacturer);
    fakehid::denyAccess("tester");
    ASSERT_TRUE(waitFor([&] { return notices == 3; }));
    EXPECT_FALSE(controller->CheckOutByID(none, kVid, kPid));
    ASSERT_TRUE(waitFor([&] { return refused.size() == 2; }));

    // Once a rule gives the rights, the tester is handed out.
    fakehid::denyAccess("tester", false);
    ASSERT_TRUE(controller->CheckOutByID(none, kVid, kPid));
    EXPECT_EQ(none->ProductName(), device::TesterProduct);
    controller->CheckIn(none);
    hidtest::runEventsFor(100);
    EXPECT_EQ(refused.size(), 2);
}

TEST_F(HidApiControllerFakeBusTest, ANodeBackUnderTheSamePathIsSeenAsGoneAndNew)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    fakehid::breakOpenHandles("tester"); // the reader gets a read error; the list looks the same
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
    EXPECT_FALSE(held->IsPluggedIn());

    controller->CheckIn(held);
    ASSERT_TRUE(waitFor([&] { return notices == 3; }));
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(held->ProductName(), device::TesterProduct);
    EXPECT_TRUE(held->IsPluggedIn());
}

TEST_F(HidApiControllerFakeBusTest, AnArrivalSeenWithARemovalGetsAPassOfItsOwn)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    // A holder that gives back a departed device and looks for new ones only on a later pass.
    QObject::connect(controller.get(), &HidDeviceController::OnDeviceChange, [this] {
        if (held && !held->IsPluggedIn())
            controller->CheckIn(held);
    });
    fakehid::unplug("bootloader");
    // Between two scans the held tester restarts under another path.
    fakehid::unplug("tester");
    fakehid::plug("firmware", kVid, kPid, device::TesterProduct, device::Manufacturer);
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
    EXPECT_EQ(held, nullptr);
    ASSERT_TRUE(waitFor([&] { return notices == 3; }));
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    EXPECT_EQ(fakehid::openHandles("firmware"), 1);
}

TEST_F(HidApiControllerFakeBusTest, ADeviceCanBeCheckedInFromItsOwnDataHandler)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    QList<QByteArray> received;
    onData = [&](HidDevice*, quint8, const QByteArray& data) {
        received.append(data);
        controller->CheckIn(held);
    };
    fakehid::sendReport("tester", "one");
    fakehid::sendReport("tester", "two");
    ASSERT_TRUE(waitFor([&] { return held == nullptr; }));
    hidtest::runEventsFor(50);
    EXPECT_EQ(received, QList<QByteArray>{"one"});
    EXPECT_EQ(fakehid::openHandles("tester"), 0);
}

TEST_F(HidApiControllerFakeBusTest, IsDestroyedWithDevicesCheckedOutAndReportsWaiting)
{
    ASSERT_TRUE(controller->CheckOutByID(held, kVid, kPid));
    HidDevice* second = nullptr;
    ASSERT_TRUE(controller->CheckOutByID(second, kVid, kPid));
    fakehid::sendReport("tester", "waits for the main thread");
    // The reader has taken the report and waits for the main thread, which does not run its
    // event loop here.
    for (int i = 0; i < 10000 && fakehid::unreadReports("tester") > 0; ++i)
        QThread::msleep(1);
    ASSERT_EQ(fakehid::unreadReports("tester"), 0);
    controller.reset(); // TearDown checks that every handle is closed
}

} // namespace
