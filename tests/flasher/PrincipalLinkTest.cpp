#include "CaseName.h"
#include "FlasherRig.h"
#include "GradientProgress.h"
#include "GuardedApplication.h"
#include "HexFixture.h"
#include "MessageBox.h"
#include "TesterIdentity.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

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

TEST(PrincipalLink, BootloaderPresentAtStartIsRecognisedByTheFirstEvent)
{
    FlasherRig rig;
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    rig.bus.plug(bootloader); // before the event loop has run: present at start
    ASSERT_TRUE(rig.runUntil([&] { return bootloader->resetCount() == 1; }));
    EXPECT_EQ(rig.memo1().mid(0, 2), QStringList({"Conectado", "Cargando fichero"}));
    EXPECT_EQ(rig.memo2().first(), "Device Connected");
}

TEST(PrincipalLink, TesterRunningItsFirmwareIsHeldSilentlyUntilItLeaves)
{
    FlasherRig rig({"French"});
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
    EXPECT_TRUE(rig.boxes.isEmpty());
    EXPECT_EQ(rig.memo2().size(), 2);
    EXPECT_TRUE(tester->writtenReports().isEmpty());

    rig.bus.unplug(other); // nothing held: one more waiting line
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(rig.memo1().last(), "Esperando dispositivo ....");

    auto bootloader = rig.plugBootloader(); // the power button held: the bootloader comes
    ASSERT_TRUE(rig.runUntil([&] { return bootloader->resetCount() == 1; }));
    EXPECT_EQ(rig.memo2().first(), "Dispositif connect\u00e9");
}

TEST(PrincipalLink, ProductNameMustMatchExactly)
{
    FlasherRig rig;
    auto lookalike = rig.plugBootloader("USB HID bootloader");
    ASSERT_TRUE(rig.deviceChanges(2)); // the start and its arrival
    EXPECT_TRUE(rig.bus.isCheckedOut(*lookalike));
    EXPECT_TRUE(lookalike->writtenReports().isEmpty());
    EXPECT_EQ(rig.memo1(), QStringList({"Ya est\u00e1 conectado USB HID bootloader"}));
}

TEST(PrincipalLink, FinishedUpdateEndsTheProgramOnceTheTesterLeaves)
{
    FlasherRig rig({"Hungarian"});
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    auto bootloader = std::make_shared<SimBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_EQ(rig.terminations, 0);
    EXPECT_TRUE(rig.boxes.isEmpty());

    rig.bus.unplug(bootloader); // the tester restarts
    ASSERT_TRUE(rig.runUntil([&] { return rig.terminations > 0; }));
    EXPECT_EQ(rig.memo1().last(), "Liberado!");
    EXPECT_EQ(rig.memo2(), QStringList({"M\u0171szer csatlakoztatva", "Az el\u0151z\u0151 program t\u00f6rl\u00e9se",
                                        "A friss\u00edtett program ment\u00e9se 100 %",
                                        "Friss\u00edt\u00e9s befejez\u0151d\u00f6tt"}));
    ASSERT_EQ(rig.boxes.size(), 1);
    EXPECT_EQ(rig.boxes[0].text, "Friss\u00edt\u00e9s befejez\u0151d\u00f6tt");
    EXPECT_EQ(rig.boxes[0].caption, "Information");
    EXPECT_EQ(rig.boxes[0].flags, 0x40u);
    EXPECT_EQ(rig.terminations, 1);
    EXPECT_EQ(rig.window->exitCode(), 0);
    EXPECT_FALSE(rig.bus.isCheckedOut(*bootloader));
}

struct ImageErrorCase {
    const char* name;
    std::function<void(const QDir& folder)> make; // what stands in the flasher's folder
    QString message;                              // %1: the folder
};

class ImageError : public ::testing::TestWithParam<ImageErrorCase> {};

// The image is read after the sync command and before anything else is sent: an image that
// cannot be used leaves the tester as it was, in bootloader mode, and the window says so.
TEST_P(ImageError, StopsTheUpdateBeforeAnythingIsErased)
{
    FlasherRig rig;
    GetParam().make(QDir(rig.dir.path()));
    auto bootloader = rig.plugBootloader();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.boxes.isEmpty(); }));

    EXPECT_EQ(bootloader->writtenReports(), QList<QByteArray>({kSyncReport}));
    ASSERT_EQ(rig.boxes.size(), 1);
    EXPECT_EQ(rig.boxes[0].caption, "Quorvex tester updater");
    EXPECT_EQ(rig.boxes[0].flags, unsigned(ui::MbIconError));
    const QString message = QString(GetParam().message).replace("%1", rig.dir.path());
    EXPECT_EQ(rig.boxes[0].text, ui::errorBoxText(message));
    EXPECT_EQ(rig.memo2(), QStringList({"Device Connected", "The update did not start: " + message}));

    // No further device change is answered in this run.
    const QStringList log = rig.memo1();
    rig.bus.plug(mouse());
    ASSERT_TRUE(rig.deviceChanges(1));
    rig.bus.unplug(bootloader);
    ASSERT_TRUE(rig.deviceChanges(1));
    EXPECT_EQ(rig.memo1(), log);
    EXPECT_EQ(bootloader->writtenReports().size(), 1);
    EXPECT_EQ(rig.terminations, 0);
    EXPECT_EQ(rig.window->exitCode(), 1);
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

TEST(PrincipalLink, ReportsOfAHeldDeviceThatIsNotTheBootloaderAnswerNoWait)
{
    FlasherRig rig;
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
    EXPECT_TRUE(rig.boxes.isEmpty());
}

TEST(PrincipalLink, CloseDuringTheUpdateTakesEffectAfterIt)
{
    FlasherRig rig;
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    rig.window->show();
    auto bootloader = std::make_shared<SimBootloader>();
    bootloader->setReplyDelay(std::chrono::milliseconds(5));
    bool visibleAfterClose = false;
    QObject::connect(rig.pb2(), &ui::GradientProgress::percentChanged, rig.window.get(), [&](int percent) {
        if (percent == 50) {
            rig.window->close();
            visibleAfterClose = rig.window->isVisible();
        }
    });
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(rig.window->flasher().LastPercent(), 100);
    EXPECT_TRUE(rig.runUntil([&] { return !rig.window->isVisible(); }));
}

// The user closes the window while the update runs, and the program's own message loop runs
// as in use: the program ends once the update has ended and the user has closed the box of
// its error, if any; the exit code tells a failed update from a good one.
struct CloseCase {
    const char* name;
    bool eraseAnswered;
    int exitCode;
};

class CloseDuringTheUpdate : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringTheUpdate, EndsTheProgramOnlyAfterTheUpdateAndItsErrorBox)
{
    FlasherRig rig({}, {.command = std::chrono::milliseconds(200), .erasePage = {}});
    ui::setMessageBoxHandler({}); // the real, modal box
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    auto bootloader = rig.plugBootloader();
    if (!GetParam().eraseAnswered)
        bootloader->setUnanswered(SimBootloader::CmdErase);
    QObject::connect(&rig.bus, &sim::SimHidBus::OnDeviceData, rig.window.get(),
                     [&] { rig.window->close(); }, Qt::SingleShotConnection);

    // The user reads the box for a while, then presses OK.
    QString boxText;
    int ticksOpen = 0;
    bool windowShownWithTheBox = true;
    bool closedByTheUser = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxText = box->text();
        windowShownWithTheBox = windowShownWithTheBox && rig.window->isVisible();
        if (++ticksOpen == 15) {
            closedByTheUser = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start(20);
    QTimer::singleShot(std::chrono::seconds(20), &user, [] { QApplication::exit(99); });

    const int exitCode = rig.window->run();
    EXPECT_EQ(exitCode, GetParam().exitCode);
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_EQ(bootloader->resetCount(), GetParam().eraseAnswered ? 1 : 0);
    if (GetParam().eraseAnswered) {
        EXPECT_TRUE(boxText.isEmpty()) << boxText.toStdString();
        return;
    }
    EXPECT_TRUE(closedByTheUser);
    EXPECT_TRUE(windowShownWithTheBox);
    EXPECT_TRUE(boxText.startsWith("The tester did not answer within 200 ms (waiting for the reply 0x15)."))
        << boxText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Updates, CloseDuringTheUpdate,
                         ::testing::Values(CloseCase{"Fails", false, 1}, CloseCase{"Succeeds", true, 0}),
                         CaseName());

} // namespace
