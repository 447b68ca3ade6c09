// What the window shows of the update: the status box, the progress bar, the boxes, and a
// close during the update.
#include "CaseName.h"
#include "device/TesterIdentity.h"
#include "FlasherRig.h"
#include "HexFixture.h"
#include "ui/GradientProgress.h"
#include "ui/GuardedApplication.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <chrono>

using sim::SimBootloader;

namespace {

const QByteArray kSyncReport = QByteArray("\x00\x0F\x03", 3) + QByteArray(62, '\0');

// A finished update does not end the program by itself: no termination and no box come until the
// bootloader leaves the bus, and only then does the finished box appear, the program end with exit
// code 0, and the device stop being checked out.
TEST(PrincipalLink, FinishedUpdateEndsTheProgramOnceTheTesterLeaves)
{
    FlasherRig rig({"Hungarian"});
    // A 2052-byte image, larger than the 16-byte images used elsewhere in this file.
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    auto bootloader = std::make_shared<SimBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_EQ(rig.terminations, 0);
    EXPECT_TRUE(rig.boxes.isEmpty());

    // Unplugging stands for the restart of the tester; the loop below waits for the termination
    // that follows it.
    rig.bus.unplug(bootloader); // the tester restarts
    ASSERT_TRUE(rig.runUntil([&] { return rig.terminations > 0; }));
    EXPECT_EQ(rig.memo1().last(), "Liberado!");
    // Only four lines remain because the saving line is rewritten in place with each percent
    // rather than appended, so it ends at 100 %.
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

// An error that stops the update is shown in the default error box, and its text stays in the
// status box after the box has been closed.
TEST(PrincipalLink, ImageErrorInTheErrorBoxAndTheStatusBox)
{
    FlasherRig rig;
    // No image has been written to the folder, so the update stops after its first report, and the
    // test waits for the error box rather than for a termination.
    auto bootloader = rig.plugBootloader(); // no image in the folder
    ASSERT_TRUE(rig.runUntil([&] { return !rig.boxes.isEmpty(); }));

    // The only report written is the first one: 3 leading bytes padded with 62 zero bytes, 65
    // bytes in all, as built at the top of this file.
    EXPECT_EQ(bootloader->writtenReports(), QList<QByteArray>({kSyncReport}));
    ASSERT_EQ(rig.boxes.size(), 1);
    EXPECT_EQ(rig.boxes[0].caption, "Quorvex tester updater");
    EXPECT_EQ(rig.boxes[0].flags, unsigned(ui::MbIconError));
    const QString message = QStringLiteral("The firmware image %1/Quorvex.hex was not found").arg(rig.dir.path());
    EXPECT_EQ(rig.boxes[0].text, ui::errorBoxText(message));
    // The status box keeps the connect line and the refusal with its prefix, while the diagnostic
    // log ends with the bare message.
    EXPECT_EQ(rig.memo2(), QStringList({"Device Connected", "The update did not start: " + message}));
    EXPECT_EQ(rig.memo1().last(), message);
    EXPECT_EQ(rig.terminations, 0);
    // Exit code 1 marks the failed update even though no termination was counted.
    EXPECT_EQ(rig.window->exitCode(), 1);
}

TEST(PrincipalLink, WaitErrorInTheErrorBoxAndBothLogs)
{
    // The command wait is cut to 100 ms so the unanswered sync fails quickly; the same figure is
    // expected in the message below.
    FlasherRig rig({}, {.command = std::chrono::milliseconds(100), .erasePage = {}});
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    bootloader->setUnanswered(SimBootloader::CmdSync);
    ASSERT_TRUE(rig.updateUntilBox(bootloader));

    const QString message = QStringLiteral("The tester did not answer within 100 ms (waiting for the reply 0x03). The "
                                           "update has stopped; the tester stays in bootloader mode. Start the "
                                           "updater again");
    ASSERT_EQ(rig.boxes.size(), 1);
    EXPECT_EQ(rig.boxes[0].text, ui::errorBoxText(message));
    EXPECT_EQ(rig.boxes[0].caption, "Quorvex tester updater");
    EXPECT_EQ(rig.memo2().last(), message);
    EXPECT_EQ(rig.memo1().last(), message);
    EXPECT_EQ(rig.window->exitCode(), 1);
}

// The progress bar and the status line follow each data report of a one-block image.
TEST(PrincipalLink, ProgressAsTheUserSeesIt)
{
    // The Dutch argument chooses the status lines and the caption checked below.
    FlasherRig rig({"Dutch"});
    rig.writeImage(korlune::fixture::firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    QList<int> percents;
    QObject::connect(rig.pb2(), &ui::GradientProgress::percentChanged, rig.window.get(),
                     [&](int percent) { percents << percent; });
    ASSERT_TRUE(rig.update(bootloader));

    // The 24 values follow 100·k/24 rounded up for the k-th report: k = 1 gives 4.17, shown as 5;
    // k = 6 gives exactly 25; k = 7 gives 29.17, shown as 30.
    EXPECT_EQ(percents, QList<int>({5, 9, 13, 17, 21, 25, 30, 34, 38, 42, 46, 50, 55, 59, 63, 67, 71, 75, 80, 84, 88,
                                    92, 96, 100}));
    EXPECT_EQ(rig.memo2(), QStringList({"Toestel aangesloten", "Altes Programm l\u00f6schen",
                                        "Het ge\u00fcpdatete programma wordt opgeslagen 100 %"}));
    // The caption pattern of the chosen language, filled with the last percent.
    EXPECT_EQ(rig.pb2()->displayedCaption(), "Bezig...[100%]");
}

// A close asked for at 50 % must not hide the window while the update runs: the window stays
// visible, the flasher still reaches 100, and the window hides only afterwards.
TEST(PrincipalLink, CloseDuringTheUpdateTakesEffectAfterIt)
{
    FlasherRig rig;
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    rig.window->show();
    auto bootloader = std::make_shared<SimBootloader>();
    // The 5 ms delay on each reply keeps reports pending when the close at 50 % arrives.
    bootloader->setReplyDelay(std::chrono::milliseconds(5));
    bool visibleAfterClose = false;
    QObject::connect(rig.pb2(), &ui::GradientProgress::percentChanged, rig.window.get(), [&](int percent) {
        if (percent == 50) {
            rig.window->close();
            // Read straight after close() to record whether the window was still shown at that
            // moment.
            visibleAfterClose = rig.window->isVisible();
        }
    });
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_TRUE(visibleAfterClose);
    // LastPercent at 100 shows that the update ran to its end after the close.
    EXPECT_EQ(rig.window->flasher().LastPercent(), 100);
    EXPECT_TRUE(rig.runUntil([&] { return !rig.window->isVisible(); }));
}

// The user closes the window while the update runs, and the program's own message loop runs
// as in use: the program ends once the update has ended and the user has closed the box of
// its error, if any; the exit code tells a failed update from a good one.
struct CloseCase {
    const char* name;
    // Whether the simulated bootloader answers the erase command; when it does not, the update
    // fails with an error box.
    bool eraseAnswered;
    // The code that run() must return: 1 for the failed update, 0 for the good one.
    int exitCode;
};

class CloseDuringTheUpdate : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringTheUpdate, EndsTheProgramOnlyAfterTheUpdateAndItsErrorBox)
{
    // The 200 ms command wait reappears in the box text checked at the end.
    FlasherRig rig({}, {.command = std::chrono::milliseconds(200), .erasePage = {}});
    // An empty handler leaves boxes to the real modal QMessageBox, so the timer below has to find
    // the box and press it.
    ui::setMessageBoxHandler({}); // the real, modal box
    rig.writeImage(korlune::fixture::firmwareBytes(2052));
    auto bootloader = rig.plugBootloader();
    if (!GetParam().eraseAnswered)
        bootloader->setUnanswered(SimBootloader::CmdErase);
    // The window is closed on the first data the bus delivers, which is while the update is under
    // way; the single-shot connection keeps it to one close.
    QObject::connect(&rig.bus, &sim::SimHidBus::OnDeviceData, rig.window.get(),
                     [&] { rig.window->close(); }, Qt::SingleShotConnection);

    // The user reads the box for a while, then presses OK.
    QString boxText;
    int ticksOpen = 0;
    bool windowShownWithTheBox = true;
    bool closedByTheUser = false;
    QTimer user;
    // Every 20 ms tick looks for an active modal QMessageBox; while one is open, the tick records
    // its text and whether the window is still visible, and on the 15th tick with a box open,
    // about 300 ms, it presses OK.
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
    // After 20 s the loop is ended with 99, a code that neither case expects, so a program that
    // never ends fails the exit-code check instead of blocking the run.
    QTimer::singleShot(std::chrono::seconds(20), &user, [] { QApplication::exit(99); });

    const int exitCode = rig.window->run();
    EXPECT_EQ(exitCode, GetParam().exitCode);
    EXPECT_FALSE(rig.window->isVisible());
    // Only the update whose erase is answered goes on to reset the bootloader.
    EXPECT_EQ(bootloader->resetCount(), GetParam().eraseAnswered ? 1 : 0);
    if (GetParam().eraseAnswered) {
        // A good update shows no box, so the timer never captured any text.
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
