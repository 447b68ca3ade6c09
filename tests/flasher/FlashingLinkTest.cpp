// The flashing controller on the bus: recognition of the bootloader, the devices it holds
// without updating them, the reports it takes as replies, the image it refuses, and the end of
// the run once the updated tester has left.
#include "CaseName.h"
#include "device/TesterIdentity.h"
#include "FlashingRig.h"
#include "HexFixture.h"

#include <QDir>
#include <QFile>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using sim::SimBootloader;
using sim::SimHidDevice;

namespace {

const QByteArray kSyncReport = QByteArray("\x00\x0F\x03", 3) + QByteArray(62, '\0');

std::shared_ptr<SimHidDevice> testerFirmware()
{
    return std::make_shared<SimHidDevice>(device::VendorId, device::ProductId, device::TesterProduct, device::Manufacturer);
}

std::shared_ptr<SimHidDevice> mouse()
{
    return std::make_shared<SimHidDevice>(0x046D, 0xC077, "USB Optical Mouse", "Logitech");
}

TEST(FlashingLink, BootloaderPresentAtStartIsRecognisedByTheFirstEvent)
{
    FlashingRig rig;
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    rig.bus.plug(bootloader); // before the event loop has run: present at start
    ASSERT_TRUE(rig.runUntil([&] { return bootloader->resetCount() == 1; }));
    EXPECT_EQ(rig.memo1().mid(0, 2), QStringList({"Conectado", "Cargando fichero"}));
    EXPECT_EQ(rig.memo2().first(), "Device Connected");
}

TEST(FlashingLink, TesterRunningItsFirmwareIsHeldSilentlyUntilItLeaves)
{
    FlashingRig rig({"French"});
    const QStringList startLines = {"first start line", "second start line"}; // as the window shows them
    rig.view.statusLines = startLines;
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto tester = testerFirmware();
    rig.bus.plug(tester); // present at start: taken silently by the first event
    ASSERT_TRUE(rig.deviceChanges(2)); // the start and the notice of its arrival
    EXPECT_TRUE(rig.bus.isCheckedOut(*tester));
    const QString heldLine = QStringLiteral("Ya est\u00e1 conectado ") + device::TesterProduct;
    EXPECT_EQ(rig.memo1(), QStringList({heldLine}));

    auto other = mouse();
    rig.bus.plug(other);
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(rig.memo1(), QStringList({heldLine, heldLine}));

    rig.bus.unplug(tester); // switched off: given back, no message
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_FALSE(rig.bus.isCheckedOut(*tester));
    EXPECT_TRUE(rig.errors.isEmpty());
    EXPECT_TRUE(rig.view.finishedBoxes.isEmpty());
    EXPECT_EQ(rig.memo2(), startLines);
    EXPECT_TRUE(tester->writtenReports().isEmpty());

    rig.bus.unplug(other); // nothing held: one more waiting line
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(rig.memo1().last(), "Esperando dispositivo ....");

    auto bootloader = rig.plugBootloader(); // the power button held: the bootloader comes
    ASSERT_TRUE(rig.runUntil([&] { return bootloader->resetCount() == 1; }));
    EXPECT_EQ(rig.memo2().first(), "Dispositif connect\u00e9");
}

TEST(FlashingLink, ProductNameMustMatchExactly)
{
    FlashingRig rig;
    auto lookalike = rig.plugBootloader("USB HID bootloader");
    ASSERT_TRUE(rig.deviceChanges(2)); // the start and its arrival
    EXPECT_TRUE(rig.bus.isCheckedOut(*lookalike));
    EXPECT_TRUE(lookalike->writtenReports().isEmpty());
    EXPECT_EQ(rig.memo1(), QStringList({"Ya est\u00e1 conectado USB HID bootloader"}));
}

TEST(FlashingLink, FinishedUpdateEndsTheProgramOnceTheTesterLeaves)
{
    FlashingRig rig({"Hungarian"});
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    auto bootloader = std::make_shared<SimBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_EQ(rig.view.terminations, 0);
    EXPECT_TRUE(rig.view.finishedBoxes.isEmpty());

    rig.bus.unplug(bootloader); // the tester restarts
    ASSERT_TRUE(rig.runUntil([&] { return rig.view.terminations > 0; }));
    EXPECT_EQ(rig.memo1().last(), "Liberado!");
    EXPECT_EQ(rig.memo2(), QStringList({"M\u0171szer csatlakoztatva", "Az el\u0151z\u0151 program t\u00f6rl\u00e9se",
                                        "A friss\u00edtett program ment\u00e9se 100 %",
                                        "Friss\u00edt\u00e9s befejez\u0151d\u00f6tt"}));
    EXPECT_EQ(rig.view.finishedBoxes, QStringList({"Friss\u00edt\u00e9s befejez\u0151d\u00f6tt"}));
    EXPECT_EQ(rig.view.terminations, 1);
    EXPECT_EQ(rig.flasher->exitCode(), 0);
    EXPECT_FALSE(rig.bus.isCheckedOut(*bootloader));
    EXPECT_TRUE(rig.errors.isEmpty());
}

struct ImageErrorCase {
    const char* name;
    std::function<void(const QDir& folder)> make; // what stands in the flasher's folder
    QString message;                              // %1: the folder
};

class ImageError : public ::testing::TestWithParam<ImageErrorCase> {};

// The image is read after the sync command and before anything else is sent: an image that
// cannot be used leaves the tester as it was, in bootloader mode, and the status box says so.
TEST_P(ImageError, StopsTheUpdateBeforeAnythingIsErased)
{
    FlashingRig rig;
    GetParam().make(QDir(rig.dir.path()));
    auto bootloader = rig.plugBootloader();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.errors.isEmpty(); }));

    EXPECT_EQ(bootloader->writtenReports(), QList<QByteArray>({kSyncReport}));
    const QString message = QString(GetParam().message).replace("%1", rig.dir.path());
    EXPECT_EQ(rig.errors, QStringList({message}));
    EXPECT_EQ(rig.memo2(), QStringList({"Device Connected", "The update did not start: " + message}));

    // No further device change is answered in this run.
    const QStringList log = rig.memo1();
    rig.bus.plug(mouse());
    ASSERT_TRUE(rig.deviceChanges(1));
    rig.bus.unplug(bootloader);
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(rig.memo1(), log);
    EXPECT_EQ(bootloader->writtenReports().size(), 1);
    EXPECT_EQ(rig.view.terminations, 0);
    EXPECT_EQ(rig.flasher->exitCode(), 1);
}

// Writes `text` as the file `name` of the folder.
std::function<void(const QDir&)> file(const char* name, const QString& text)
{
    return [name, text](const QDir& folder) { ASSERT_TRUE(korlune::fixture::writeText(folder.filePath(name), text)); };
}

const QString kGoodImage = korlune::fixture::hexImage(korlune::fixture::firmwareBytes(16));

INSTANTIATE_TEST_SUITE_P(
    Images, ImageError,
    ::testing::Values(
        ImageErrorCase{"Missing", [](const QDir&) {}, "The firmware image %1/Quorvex.hex was not found"},
        ImageErrorCase{"NotHex", file("quorvex.hex", ":1G00000000\n"),
                       "Firmware image line 1: the byte count \"1G\" is not hex digits"},
        ImageErrorCase{"CommentLine",
                       file("quorvex.hex",
                            korlune::fixture::dataRecord(0, std::vector<quint8>(8, 1)) + "\rthis is a comment line\r"),
                       "Firmware image line 2: the byte count \"hi\" is not hex digits"},
        ImageErrorCase{"Gap", file("quorvex.hex", korlune::fixture::dataRecord(8, std::vector<quint8>(8, 1))),
                       "Firmware image refused, the tester was not changed: its data has a gap at byte address "
                       "00000000 (before line 1)"},
        ImageErrorCase{"TwoSpellings",
                       [](const QDir& folder) {
                           file("quorvex.hex", kGoodImage)(folder);
                           file("Quorvex.hex", kGoodImage)(folder);
                       },
                       "The folder %1 holds the firmware image under more than one spelling of its name: "
                       "Quorvex.hex, quorvex.hex. The tester was not changed; keep only the current file and start "
                       "the updater again"},
        ImageErrorCase{"Fifo",
                       [](const QDir& folder) {
                           ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("quorvex.hex")).constData(), 0600), 0);
                       },
                       "The firmware image %1/quorvex.hex is not a regular file (a folder, a FIFO or a device): it "
                       "is not read"},
        ImageErrorCase{"LinkToDevZero",
                       [](const QDir& folder) {
                           ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("Quorvex.hex")));
                       },
                       "The firmware image %1/Quorvex.hex is not a regular file (a folder, a FIFO or a device): it "
                       "is not read"}),
    CaseName());

// A report of a held device that is not the bootloader is no reply: here the tester's running
// firmware sends what reads as the reply to the sync command before it is switched off. The
// bootloader that comes next still has each of its commands answered before the next is sent.
class PacedBootloader : public SimBootloader {
public:
    QList<int> unreadAtCommand; // replies not yet taken by the flasher when each command arrived

protected:
    void onOutputReport(const QByteArray& report) override
    {
        const qsizetype commandsBefore = commands().size();
        const int unread = pendingInputReports();
        SimBootloader::onOutputReport(report);
        if (commands().size() > commandsBefore)
            unreadAtCommand << unread;
    }
};

TEST(FlashingLink, ReportsOfAHeldDeviceThatIsNotTheBootloaderAnswerNoWait)
{
    FlashingRig rig;
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto tester = testerFirmware();
    rig.bus.plug(tester);
    ASSERT_TRUE(rig.deviceChanges(2));
    for (int i = 0; i < 5; ++i)
        tester->sendInputReport(QByteArray("\x0F\x03", 2));
    ASSERT_TRUE(rig.runUntil([&] { return tester->pendingInputReports() == 0; }));
    EXPECT_EQ(rig.memo1().count("Report of Multifunction tester ignored: not the bootloader (its further reports "
                                "are not logged)"),
              1);
    rig.bus.unplug(tester);
    ASSERT_TRUE(rig.deviceChanges(1));

    auto bootloader = std::make_shared<PacedBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_EQ(bootloader->unreadAtCommand, QList<int>(8, 0));
    EXPECT_TRUE(rig.errors.isEmpty());
}

} // namespace
