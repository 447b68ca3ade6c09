// The reply waits of the update: a bootloader that goes silent, one that is slow but works,
// and one that leaves the bus while the flasher waits for it.
#include "CaseName.h"
#include "FlashingRig.h"
#include "HexFixture.h"

#include <QTimer>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using sim::SimBootloader;
using korlune::BootloaderLink;
using korlune::ReplyBounds;
using korlune::fixture::firmwareBytes;

namespace {

// The update stopped with `message`: the error that escaped, at the end of both logs.
void expectStoppedWith(const FlashingRig& rig, const QString& message)
{
    EXPECT_EQ(rig.errors, QStringList({message}));
    EXPECT_EQ(rig.memo2().last(), message);
    EXPECT_EQ(rig.memo1().last(), message);
    EXPECT_FALSE(rig.flasher->UpdateFinished());
    EXPECT_EQ(rig.flasher->exitCode(), 1);
}

struct SilenceCase {
    const char* name;
    std::function<void(SimBootloader&)> silence;
    int reportsSent; // the last one is the command whose reply never came
    const char* code;
};

class SilentBootloader : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilentBootloader, UpdateStopsAtTheBoundAndSendsNothingMore)
{
    FlashingRig rig({}, {.command = std::chrono::milliseconds(100), .erasePage = {}});
    rig.writeImage(firmwareBytes(4 * 2048));
    auto bootloader = std::make_shared<SimBootloader>();
    GetParam().silence(*bootloader);
    ASSERT_TRUE(rig.updateUntilError(bootloader));

    const QString message = QStringLiteral("The tester did not answer within 100 ms (waiting for the reply %1). The "
                                           "update has stopped; the tester stays in bootloader mode. Start the "
                                           "updater again")
                                .arg(QLatin1String(GetParam().code));
    EXPECT_EQ(bootloader->writtenReports().size(), GetParam().reportsSent);
    expectStoppedWith(rig, message);

    bootloader->setReplyLimit(1000); // a late answer and a device change change nothing
    bootloader->sendInputReport(QByteArray("\x0F\x15", 2));
    rig.bus.plug(std::make_shared<sim::SimHidDevice>(0x046D, 0xC077, "USB Optical Mouse", "Logitech"));
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(bootloader->writtenReports().size(), GetParam().reportsSent);
    EXPECT_EQ(rig.errors.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SilentBootloader,
    ::testing::Values(
        SilenceCase{"Sync", [](SimBootloader& b) { b.setUnanswered(SimBootloader::CmdSync); }, 1, "0x03"},
        SilenceCase{"FullErase", [](SimBootloader& b) { b.setUnanswered(SimBootloader::CmdErase); }, 3, "0x15"},
        SilenceCase{"ThirdBlock", [](SimBootloader& b) { b.setReplyLimit(6); }, 4 + 25 * 3, "0x0B"},
        SilenceCase{"LateReplies", [](SimBootloader& b) { b.setReplyDelay(std::chrono::milliseconds(400)); }, 1, "0x03"}),
    CaseName());

// A bootloader that takes no write: the first failure is logged, and the update goes on to its
// reply wait as after any write, which then ends at its bound.
TEST(FailedWrites, AreLoggedOnceAndTheUpdateGoesOnToItsWait)
{
    FlashingRig rig({}, {.command = std::chrono::milliseconds(100), .erasePage = {}});
    rig.writeImage(firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    bootloader->setWritesFail(true);
    ASSERT_TRUE(rig.updateUntilError(bootloader));

    const QString message = QStringLiteral("The tester did not answer within 100 ms (waiting for the reply 0x03). The "
                                           "update has stopped; the tester stays in bootloader mode. Start the "
                                           "updater again");
    EXPECT_EQ(rig.memo1(), QStringList({"Write to the bootloader failed (command 0x03)", "Conectado",
                                        "Cargando fichero", "Fichero cargado", "TotalBytesRead = 16 - 00000010",
                                        "Sincronizamos", message}));
    expectStoppedWith(rig, message);
}

// A slow but working flash, on a clock 100 times faster than the tester's: the flasher keeps
// its own bounds, divided by the same factor, and the bootloader takes its page time divided
// by it for each of the 168 pages of a full erase.
constexpr int kTimeScale = 100;

ReplyBounds scaledBounds()
{
    ReplyBounds bounds;
    bounds.command /= kTimeScale;
    bounds.erasePage /= kTimeScale;
    return bounds;
}

struct SlowEraseCase {
    const char* name;
    std::chrono::milliseconds pageTime; // on the tester's clock
    bool finishes;
};

class SlowErase : public ::testing::TestWithParam<SlowEraseCase> {};

TEST_P(SlowErase, FullEraseWaitsHalfASecondAPage)
{
    FlashingRig rig({}, scaledBounds());
    rig.writeImage(firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    bootloader->setErasePageTime(std::chrono::microseconds(GetParam().pageTime) / kTimeScale);
    rig.bus.plug(bootloader);
    ASSERT_TRUE(rig.runUntil([&] { return bootloader->resetCount() > 0 || !rig.errors.isEmpty(); }));

    if (GetParam().finishes) {
        EXPECT_TRUE(rig.errors.isEmpty()) << rig.errors.value(0).toStdString();
        EXPECT_EQ(rig.memo1().count("Borrado"), 2);
        EXPECT_EQ(bootloader->commands(), QList<quint8>({0x03, 0x01, 0x15, 0x15, 0x0B, 0x15, 0x0B, 0x04}));
        return;
    }
    // 168 pages at 0.5 s, on the faster clock.
    ASSERT_EQ(rig.errors.size(), 1);
    EXPECT_TRUE(rig.errors[0].startsWith("The tester did not answer within 840 ms (waiting for the reply 0x15)"))
        << rig.errors[0].toStdString();
    EXPECT_EQ(bootloader->commands(), QList<quint8>({0x03, 0x01, 0x15}));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SlowErase,
    ::testing::Values(SlowEraseCase{"TwoTenthsOfASecond", std::chrono::milliseconds(200), true},
                      SlowEraseCase{"FourTenthsOfASecond", std::chrono::milliseconds(400), true},
                      SlowEraseCase{"SixTenthsOfASecond", std::chrono::milliseconds(600), false}),
    CaseName());

TEST(ReplyBounds, FittedToTheCommand)
{
    const ReplyBounds bounds;
    const struct {
        quint8 code;
        quint16 count;
        std::chrono::milliseconds bound;
    } cases[] = {
        {BootloaderLink::CmdSync, 0, std::chrono::seconds(30)},
        {BootloaderLink::CmdHandshake, 0, std::chrono::seconds(30)},
        {BootloaderLink::CmdErase, 168, std::chrono::seconds(84)},
        {BootloaderLink::CmdErase, 1, std::chrono::seconds(30)},
        {BootloaderLink::CmdProgram, 1536, std::chrono::seconds(30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bounds.forCommand(c.code, c.count), c.bound) << int(c.code) << " " << c.count;
}

// Leaves the bus, `delay` after the report with index `leaveAfter` has been written, instead
// of carrying that report out; the flasher's further writes would be refused.
class LeavingBootloader : public SimBootloader {
public:
    LeavingBootloader(sim::SimHidBus& bus, int leaveAfter, std::chrono::milliseconds delay)
        : bus_(bus), leaveAfter_(leaveAfter), delay_(delay)
    {
    }

protected:
    void onOutputReport(const QByteArray& report) override
    {
        if (written_++ < leaveAfter_) {
            SimBootloader::onOutputReport(report);
            return;
        }
        std::weak_ptr<SimHidDevice> self = weak_from_this();
        const auto leave = [this, self] {
            if (auto device = self.lock())
                bus_.unplug(device);
        };
        if (delay_.count() == 0)
            leave();
        else
            QTimer::singleShot(delay_, leave);
    }

private:
    sim::SimHidBus& bus_;
    int leaveAfter_;
    std::chrono::milliseconds delay_;
    int written_ = 0;
};

struct DepartureCase {
    const char* name;
    int leaveAfter; // index of the last report the bootloader takes
    std::chrono::milliseconds delay;
    const char* code;
    bool eraseSent; // whether the tester's program may be gone
};

class TesterLeaves : public ::testing::TestWithParam<DepartureCase> {};

// The bound is far longer than a departure takes to be seen: a wait that missed it would end
// with the timeout's message instead.
TEST_P(TesterLeaves, EndsTheWaitAtOnceAndSendsNothingMore)
{
    FlashingRig rig({}, {.command = std::chrono::seconds(5), .erasePage = {}});
    rig.writeImage(firmwareBytes(4 * 2048));
    auto bootloader = std::make_shared<LeavingBootloader>(rig.bus, GetParam().leaveAfter, GetParam().delay);
    ASSERT_TRUE(rig.updateUntilError(bootloader));

    const QString outcome = GetParam().eraseSent
                                ? QStringLiteral("The update has stopped and the tester's program may be incomplete.")
                                : QStringLiteral("The update has stopped before anything was erased; the tester's "
                                                 "program is unchanged.");
    const QString message = QStringLiteral("The tester was disconnected during the update (waiting for the reply "
                                           "%1). %2 Start the updater again")
                                .arg(QLatin1String(GetParam().code), outcome);
    expectStoppedWith(rig, message);
    EXPECT_EQ(bootloader->writtenReports().size(), GetParam().leaveAfter + 1);
    EXPECT_EQ(bootloader->writesAfterUnplug(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TesterLeaves,
    ::testing::Values(DepartureCase{"Sync", 0, std::chrono::milliseconds(30), "0x03", false},
                      DepartureCase{"Handshake", 1, std::chrono::milliseconds(0), "0x01", false},
                      DepartureCase{"FullErase", 2, std::chrono::milliseconds(30), "0x15", true},
                      DepartureCase{"SecondFullErase", 3, std::chrono::milliseconds(0), "0x15", true},
                      DepartureCase{"ThirdBlock", 4 + 25 * 2 + 24, std::chrono::milliseconds(30), "0x0B", true},
                      DepartureCase{"Redirect", 4 + 25 * 4 + 25, std::chrono::milliseconds(0), "0x0B", true}),
    CaseName());

} // namespace
