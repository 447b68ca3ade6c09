/*
 * Tests BootloaderLink against a simulated HID bus. Each test plugs a SimHidDevice, checks it out
 * from the bus and hands it to the link. It then drives commands, data reports and replies, and
 * checks the reports the device recorded, the log lines and the reply state. The fixture's link
 * has a 200 ms command bound and logs into `log`, so tests compare exact log text. TearDown
 * detaches the link before checking the device back in, and looping tests call it and unplug by
 * hand so each case holds a fresh device.
 */
#include "BootloaderLink.h"
#include "device/TesterIdentity.h"
#include "SimHidBus.h"

#include <QCoreApplication>
#include <QTimer>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using sim::SimHidBus;
using sim::SimHidDevice;
using korlune::BootloaderLink;

namespace {

class BootloaderLinkTest : public ::testing::Test {
protected:
    // Plugs a device that announces `outputLength` as its output report length, checks it out and
    // gives it to the link; a failed ASSERT here returns only from this helper, so the calling
    // test goes on with `held` unset.
    void hold(quint16 outputLength = 65)
    {
        device = std::make_shared<SimHidDevice>(device::VendorId, device::ProductId, device::BootloaderProduct,
                                                device::Manufacturer, outputLength);
        bus.plug(device);
        ASSERT_TRUE(bus.CheckOutByID(held, device::VendorId, device::ProductId));
        link.setDevice(held);
    }
    void TearDown() override
    {
        // The link lets go of the device before it is checked back in to the bus.
        link.setDevice(nullptr);
        if (held)
            bus.CheckIn(held);
    }

    SimHidBus bus;
    std::shared_ptr<SimHidDevice> device;
    hid::HidDevice* held = nullptr;
    QStringList log;
    // The 200 ms bound is the one the timeout message in WaitWithoutReplyEndsAtItsBound quotes;
    // erasePage is left value-initialised.
    BootloaderLink link{{.command = std::chrono::milliseconds(200), .erasePage = {}}, [this](const QString& line) { log << line; }};
};

TEST_F(BootloaderLinkTest, WritesNeverReachBeyondTheBuffer)
{
    const struct {
        quint16 announced;
        int written;
    } cases[] = {{65, 65}, {129, 65}, {1024, 65}, {33, 33}};
    for (const auto& c : cases) {
        hold(c.announced);
        // One command and one data report, so exactly two reports are written per case.
        link.command(BootloaderLink::CmdErase, 0x53FFE, 168);
        // Only the first byte is 0xAA; the other 63 are zero.
        const quint8 payload[64] = {0xAA};
        link.data(payload);
        ASSERT_EQ(device->writtenReports().size(), 2);
        EXPECT_EQ(device->writtenReports()[0].size(), c.written) << c.announced;
        EXPECT_EQ(device->writtenReports()[1].size(), c.written) << c.announced;
        // WriteLength must report the same length the writes actually used.
        EXPECT_EQ(link.WriteLength(), quint32(c.written));
        // TearDown is run by hand and the device unplugged so the next case plugs a new one; the
        // framework still calls TearDown once more at the end.
        TearDown();
        bus.unplug(device);
    }
}

// Each write either fails or goes through; the log gets one line for each run of failures,
// naming the report that began it, and every report is still tried.
TEST_F(BootloaderLinkTest, FailedWriteIsLoggedOncePerRunOfFailures)
{
    enum Report { Sync, Erase, Data };
    struct Write {
        Report report;
        bool fails;
    };
    const struct {
        const char* name;
        std::vector<Write> writes;
        QStringList log;
    } cases[] = {
        {"none fails", {{Sync, false}, {Erase, false}, {Data, false}}, {}},
        {"a run of three", {{Sync, true}, {Data, true}, {Data, true}},
         {"Write to the bootloader failed (command 0x03)"}},
        {"two runs", {{Erase, true}, {Data, true}, {Data, false}, {Data, true}, {Sync, true}},
         {"Write to the bootloader failed (command 0x15)", "Write to the bootloader failed (data report)"}},
        {"the last one", {{Sync, false}, {Data, false}, {Data, true}},
         {"Write to the bootloader failed (data report)"}},
    };
    const quint8 payload[64] = {0x11};
    for (const auto& c : cases) {
        hold();
        log.clear();
        int tried = 0;
        for (const Write& w : c.writes) {
            // Failure is set on the device before each write, so exactly the writes marked `fails`
            // fail.
            device->setWritesFail(w.fails);
            if (w.report == Sync)
                link.command(BootloaderLink::CmdSync);
            else if (w.report == Erase)
                link.command(BootloaderLink::CmdErase, 0x53FFE, 168);
            else
                link.data(payload);
            // The device records only writes that went through; in "two runs" that is one of five.
            tried += w.fails ? 0 : 1;
        }
        // In "two runs" the failing Erase opens a run logged as command 0x15, the next Data
        // continues it, the passing Data ends it, and the following failing Data opens a second
        // run logged as a data report.
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(device->writtenReports().size(), tried) << c.name;
        TearDown();
        bus.unplug(device);
    }
}

TEST_F(BootloaderLinkTest, ReportWithoutACodeIsDroppedAndTheWaitGoesOn)
{
    hold();
    // The reports are sent from the event loop, so they arrive while waitForReply is already
    // waiting.
    QTimer::singleShot(0, [&] {
        device->sendInputReport(QByteArray());
        device->sendInputReport(QByteArray(1, '\x15'));
        // A reply whose code is not the awaited one neither ends the wait nor is logged.
        device->sendInputReport(QByteArray("\x0F\x0B", 2));
    });
    QObject::connect(&bus, &SimHidBus::OnDeviceData, [&](hid::HidDevice*, quint8, const QByteArray& data) {
        link.replyReceived(data);
    });
    link.waitForReply(BootloaderLink::CmdErase);
    // An empty report and a one-byte report are both too short to hold a code; each is logged with
    // its length.
    EXPECT_EQ(log, QStringList({"Reply dropped: 0 data byte(s), no code", "Reply dropped: 1 data byte(s), no code"}));
    EXPECT_FALSE(link.ReplyArrived());
    // 255 is what ReplyCode reads when no reply is held.
    EXPECT_EQ(link.ReplyCode(), 255);
}

// At recognition the code of a reply taken before is forgotten too: the first wait waits for
// a reply of its own, even for that code.
TEST_F(BootloaderLinkTest, ClearedReplyEndsNoWait)
{
    hold();
    // A reply with the sync code, taken before any command was sent.
    link.replyReceived(QByteArray("\x0F\x03", 2));
    link.clearReply();
    EXPECT_EQ(link.ReplyCode(), 255);
    link.command(BootloaderLink::CmdSync);
    // The cleared reply no longer counts, so the wait runs to its 200 ms bound and throws.
    EXPECT_THROW(link.waitForReply(BootloaderLink::CmdSync), korlune::ReplyWaitError);
}

TEST_F(BootloaderLinkTest, WaitWithoutReplyEndsAtItsBound)
{
    hold();
    link.command(BootloaderLink::CmdSync);
    try {
        link.waitForReply(BootloaderLink::CmdSync);
        FAIL() << "wait ended without a reply";
    } catch (const korlune::ReplyWaitError& error) {
        // The message names the bound and the awaited code 0x03, the sync command.
        EXPECT_EQ(error.message(), "The tester did not answer within 200 ms (waiting for the reply 0x03). The update "
                                   "has stopped; the tester stays in bootloader mode. Start the updater again");
    }
    EXPECT_FALSE(link.ReplyArrived());
    EXPECT_EQ(link.ReplyCode(), 255);
}

} // namespace
