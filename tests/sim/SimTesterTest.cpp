/*
 * Drives a simulated tester plugged into a SimHidBus. It receives commands as 65-byte output
 * reports and answers only those it has been given a reply for, with 64-byte input reports. The
 * fixture plugs and checks out the tester and collects every reply it sends. `send` writes
 * commands in the main program's layout. `drain` sends a marker command and waits for its answer,
 * which shows that all earlier commands have been handled, because replies come in order.
 */
#include "device/TesterIdentity.h"
#include "EventWait.h"
#include "SimTester.h"

#include <gtest/gtest.h>

namespace {

using hid::HidDevice;
using hid::HidDeviceController;
using sim::SimHidBus;
using sim::SimTester;
using hidtest::waitFor;

class SimTesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Plugs the tester and checks it out before connecting. An ASSERT failure here ends the
        // test before its body runs.
        bus.plug(tester);
        ASSERT_TRUE(bus.CheckOutByID(held, device::VendorId, device::ProductId));
        QObject::connect(&bus, &HidDeviceController::OnDeviceData,
                         [this](HidDevice*, quint8, const QByteArray& data) { replies.append(data); });
    }

    // Writes the command as the main program does: report id 0, the command, zeros to 65 bytes.
    void send(const char* command)
    {
        QByteArray report(65, '\0');
        // The command is copied in at byte 1, after report id 0. Bytes past it stay zero up to the
        // 65th.
        report.replace(1, int(qstrlen(command)), command);
        quint32 written = 0;
        ASSERT_TRUE(held->WriteFile(report.constData(), quint32(report.size()), written));
    }

    // Sends a marker command answered by a fixed reply; once it arrives, everything sent
    // before it has been answered or not.
    void drain()
    {
        // Waiting for the marker's reply as the last one shows that every earlier command has been
        // answered or skipped. The marker reply is then removed and the recorded commands cleared,
        // so callers see only their own traffic.
        tester->setReply("MARK", "mark");
        send("KRV52_MARK|");
        ASSERT_TRUE(waitFor([&] { return !replies.isEmpty() && replies.last() == SimTester::makeReply("mark"); }));
        replies.removeLast();
        tester->clearCommands();
    }

    SimHidBus bus;
    std::shared_ptr<SimTester> tester = std::make_shared<SimTester>();
    HidDevice* held = nullptr;
    QList<QByteArray> replies;
};

TEST_F(SimTesterTest, ShowsItselfAsTheRunningFirmware)
{
    EXPECT_EQ(held->ProductName(), device::TesterProduct);
    EXPECT_EQ(held->VendorName(), device::Manufacturer);
    EXPECT_EQ(held->Caps().OutputReportByteLength, 65);
    // A tester built with the bootloader's product name still shows the same vendor and product
    // ids. Its product name is what tells the two apart.
    const SimTester other(device::BootloaderProduct);
    EXPECT_EQ(other.product(), device::BootloaderProduct);
    EXPECT_EQ(other.vendorId(), device::VendorId);
    EXPECT_EQ(other.productId(), device::ProductId);
}

TEST_F(SimTesterTest, RecordsEveryCommandAndAnswersOnlyWhatItWasTold)
{
    // Without a reply set, the command is still recorded but gets no answer, so `replies` stays
    // empty after the drain.
    send("KRV52_OIL_|");
    drain();
    EXPECT_TRUE(replies.isEmpty());

    tester->setReply("OIL_", "KRV52_OIL_|0025");
    tester->setFunction("M2K_");
    tester->setVersion(7, 4);
    send("KRV52_OIL_|");
    send("KRV52_FUNC|");
    send("KRV52_VERS|");
    send("KRV52_COOL|");
    // Checked before the drain, because the drain records its marker and then clears the list.
    // COOL appears here although nothing answers it.
    EXPECT_EQ(tester->commands(), (QStringList{"KRV52_OIL_|", "KRV52_FUNC|", "KRV52_VERS|", "KRV52_COOL|"}));
    drain();
    // The version is answered with each number as three digits, so 7 and 4 become "007|004".
    EXPECT_EQ(replies, (QList<QByteArray>{SimTester::makeReply("KRV52_OIL_|0025"), SimTester::makeReply("KRV52_FUNC|M2K_"),
                                          SimTester::makeReply("KRV52_VERS|007|004")}));

    replies.clear();
    tester->clearReply("OIL_");
    send("KRV52_OIL_|");
    drain();
    EXPECT_TRUE(replies.isEmpty());
}

TEST_F(SimTesterTest, SendsUnsolicitedReports)
{
    // The tester sends a report that answers no command, and it arrives like any reply.
    tester->sendInputReport(SimTester::makeReply("KRV52_SOIL|0012|0034"));
    ASSERT_TRUE(waitFor([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies.first(), SimTester::makeReply("KRV52_SOIL|0012|0034"));
}

TEST(SimTester, MakesRepliesOf64BytesPaddedWithNul)
{
    const QByteArray reply = SimTester::makeReply("KRV52_FUNC|OIL_");
    // The 15 characters of text are followed by 49 NULs to make 64 bytes. Longer text is cut to 64
    // bytes, as the 70-character case shows.
    ASSERT_EQ(reply.size(), 64);
    EXPECT_EQ(reply.left(15), "KRV52_FUNC|OIL_");
    EXPECT_EQ(reply.mid(15), QByteArray(49, '\0'));
    EXPECT_EQ(SimTester::makeReply(QString(70, 'x')), QByteArray(64, 'x'));
}

} // namespace
