// Recognition of the tester, the command reports, the version handshake and the polls.
#include "Form1Fixture.h"

#include "device/TesterIdentity.h"
#include "ui/GradientGroupBox.h"
#include "ui/MessageBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using sim::SimHidDevice;
using sim::SimTester;

namespace {

// The waiting text, shown in status panel 0 and logged while no tester is recognised.
const QString kWaiting = QStringLiteral("En attente de l'appareil ....");

// A 65-byte report: byte 0 stays zero, the command starts at byte 1, and the rest is NUL. For
// "KRV52_VERS|", bytes 1 to 11 hold the command and bytes 12 to 64 are zero.
QByteArray expectedReport(const char* command)
{
    QByteArray report(65, '\0');
    report.replace(1, int(qstrlen(command)), command);
    return report;
}

} // namespace

// With the tester present at start, the first pass recognises it, requests the version, shows all
// seven saved buttons, starts Timer1 and arms the Timer3 fallback.
TEST_F(Form1Test, TesterPresentAtStartIsRecognisedOnTheFirstPass)
{
    plugTester();
    createForm();
    waitForFirstPass();

    EXPECT_TRUE(controller().TesterConnected());
    EXPECT_EQ(form->statusPanelText(0), "Tester connected");
    EXPECT_EQ(widget("imgUsb")->property("pictureName").toString(), "USB_LOGO");
    EXPECT_EQ(visibleSavedButtons(), 7);
    EXPECT_EQ(form->logLines(), QStringList{"Tester détecté..."});
    EXPECT_TRUE(poll("Timer1")->isEnabled());
    EXPECT_TRUE(poll("Timer2")->isEnabled());
    EXPECT_TRUE(fallBack("Timer3")->isActive());
    // Only the version request is written; the function poll has not ticked yet.
    ASSERT_EQ(tester->writtenReports().size(), 1);
    EXPECT_EQ(tester->writtenReports().front(), expectedReport("KRV52_VERS|"));
}

// With real timers, the first function request comes at least 900 ms after recognition.
TEST_F(Form1Test, FirstFunctionPollFollowsAboutOneSecondAfterRecognition)
{
    plugTester();
    createForm(true, nullptr, /*realTimers=*/true);
    waitForFirstPass();
    ASSERT_EQ(commands(), QStringList{"KRV52_VERS|"});
    QElapsedTimer clock;
    clock.start();
    // The wait is capped at 5 s, so a missing poll fails at the ASSERT instead of hanging.
    while (commands().size() < 2 && clock.elapsed() < 5000)
        pump(10);
    ASSERT_GE(commands().size(), 2);
    EXPECT_EQ(commands().at(1), "KRV52_FUNC|");
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(Form1Test, NoTesterAtStartWaits)
{
    createForm();
    waitForFirstPass();
    EXPECT_FALSE(controller().TesterConnected());
    EXPECT_EQ(form->statusPanelText(0), kWaiting);
    EXPECT_EQ(form->logLines(), QStringList{kWaiting});
}

TEST_F(Form1Test, RemovalRestoresTheWaitingStateAndReplugRecognisesAgain)
{
    createForm();
    waitForFirstPass();
    plugTester();
    reply("KRV52_FUNC|OIL_");
    ASSERT_FALSE(widget("GroupOil")->isHidden());
    // The update button is shown by hand so that removal can be seen to hide it.
    button("pnlUpdate")->show();

    unplugTester();
    EXPECT_FALSE(controller().TesterConnected());
    EXPECT_EQ(controller().TesterDevice(), nullptr);
    EXPECT_FALSE(bus.isCheckedOut(*tester));
    EXPECT_EQ(form->statusPanelText(0), kWaiting);
    EXPECT_EQ(widget("imgUsb")->property("pictureName").toString(), "USB_Logo_BN");
    EXPECT_EQ(controller().CurrentFunction(), "OFF");
    EXPECT_EQ(controller().ActiveScreen(), "OFF");
    EXPECT_EQ(label("lblFuncion"), "OFF");
    EXPECT_TRUE(widget("GroupOil")->isHidden());
    EXPECT_TRUE(widget("btnSavedOil")->isHidden());
    EXPECT_TRUE(button("pnlUpdate")->isHidden());
    EXPECT_FALSE(poll("Timer1")->isEnabled());
    EXPECT_FALSE(fallBack("Timer3")->isActive());
    EXPECT_TRUE(poll("Timer2")->isEnabled());
    EXPECT_TRUE(logHas("Libéré!"));

    // Cleared so that a new recognition is seen to send only the version request again.
    tester->clearCommands();
    plugTester();
    EXPECT_TRUE(controller().TesterConnected());
    EXPECT_EQ(commands(), QStringList{"KRV52_VERS|"});
    reply("KRV52_FUNC|OIL_");
    EXPECT_FALSE(widget("GroupOil")->isHidden());
    // After the function reply, the value poll asks for the OIL_ value.
    form->Timer2Timer();
    EXPECT_EQ(commands().last(), "KRV52_OIL_|");
}

// A saved-test click stops both polls; a replug must restart both, not only Timer1.
TEST_F(Form1Test, ReplugAfterRemovalDuringASavedTestRestartsBothPolls)
{
    createForm();
    waitForFirstPass();
    plugTester();
    form->btnSavedFuelClick();
    ASSERT_FALSE(poll("Timer1")->isEnabled());
    ASSERT_FALSE(poll("Timer2")->isEnabled());
    unplugTester();
    plugTester();
    EXPECT_TRUE(poll("Timer1")->isEnabled());
    EXPECT_TRUE(poll("Timer2")->isEnabled());
}

TEST_F(Form1Test, AnotherDeviceChangesNothingButTheLog)
{
    const auto mouse = std::make_shared<SimHidDevice>(0x046D, 0xC077, "USB Optical Mouse", "Logitech");

    createForm();
    waitForFirstPass();
    // The change count is taken before plugging, so waitForPass waits for the pass this change
    // causes.
    int before = bus.deviceChangeCount();
    form->LogLine("old line");
    bus.plug(mouse);
    waitForPass(before);
    // While waiting, every pass clears the log and writes only the waiting line, so "old line" is
    // gone.
    EXPECT_EQ(form->logLines(), QStringList{kWaiting}) << "the log starts anew while waiting";

    plugTester();
    before = bus.deviceChangeCount();
    bus.unplug(mouse);
    waitForPass(before);
    // With the tester already held, a pass logs that it is already connected and sends nothing
    // new.
    EXPECT_EQ(form->logLines().last(), QStringLiteral("Est déjà connecté ") + device::TesterProduct);
    EXPECT_EQ(form->statusPanelText(0), "Tester connected");
    EXPECT_TRUE(controller().TesterConnected());
    EXPECT_EQ(commands(), QStringList{"KRV52_VERS|"});
}

TEST_F(Form1Test, DeviceWithTheIdsButOtherStringsIsHeldSilently)
{
    struct Case {
        QString product;
        QString vendor;
    };
    // Each device shares the tester's ids but has a bootloader product, another vendor, or a
    // lower-cased product, so the product comparison is case-sensitive. Such a device is checked
    // out but never recognised.
    for (const Case& c : {Case{device::BootloaderProduct, device::Manufacturer},
                          Case{device::TesterProduct, QStringLiteral("Other")},
                          Case{QString(device::TesterProduct).toLower(), device::Manufacturer}}) {
        SCOPED_TRACE(c.product.toStdString());
        form.reset();
        const auto other = std::make_shared<SimTester>(c.product, c.vendor);
        createForm();
        // Runs the first pass at once, with no device yet.
        form->DetectarUsb();
        int before = bus.deviceChangeCount();
        bus.plug(other);
        waitForPass(before);
        EXPECT_TRUE(bus.isCheckedOut(*other));
        EXPECT_FALSE(controller().TesterConnected());
        EXPECT_EQ(form->statusPanelText(0), kWaiting);
        EXPECT_TRUE(other->writtenReports().isEmpty());

        // A value poll that happens to be due sends nothing to it either.
        form->ActivarPantalla(QStringLiteral("OFF"));
        ASSERT_TRUE(controller().PollReady());
        form->Timer2Timer();
        EXPECT_TRUE(other->writtenReports().isEmpty());

        // While it is held no other device is looked for.
        before = bus.deviceChangeCount();
        bus.plug(tester);
        waitForPass(before);
        EXPECT_FALSE(controller().TesterConnected());
        // A pass that finds a device already held logs that device's product, not the tester's.
        EXPECT_TRUE(form->logLines().contains("Est déjà connecté " + c.product));

        before = bus.deviceChangeCount();
        bus.unplug(other);
        waitForPass(before);
        EXPECT_FALSE(bus.isCheckedOut(*other));
        EXPECT_EQ(form->statusPanelText(0), kWaiting);

        form->DetectarUsb();
        EXPECT_TRUE(controller().TesterConnected()) << "the next pass recognises the tester";
        // Leaves the bus empty before the next case builds its window.
        bus.unplug(tester);
        form->DetectarUsb();
    }
}

// A held bootloader whose reports read like tester replies: they reach the log and nothing
// else, so no screen comes up and the Velko edition does not stop on a refused logo number.
TEST_F(Form1Test, ReportsOfAHeldBootloaderChangeNoScreenAndDoNotEndTheProgram)
{
    // The bootloader simulator replaces the tester before the window is built, so plugTester plugs
    // it.
    tester = std::make_shared<SimTester>(device::BootloaderProduct);
    createVelkoForm();
    waitForFirstPass();
    plugTester();
    ASSERT_TRUE(bus.isCheckedOut(*tester));
    reply("KRV52_FUNC|OIL_");
    EXPECT_TRUE(logHas("KRV52_FUNC|OIL_"));
    EXPECT_EQ(visibleScreens(), QStringList{});
    EXPECT_EQ(label("lblFuncion"), "OFF");
    EXPECT_EQ(visibleSavedButtons(), 0);
    form->Timer2Timer();
    EXPECT_TRUE(tester->writtenReports().isEmpty());

    // Runs in a child process. It exits with 0 only if the reply left no box and reached the log;
    // a program stop would end it with another code. _Exit leaves without running destructors in
    // the child.
    EXPECT_EXIT(
        {
            reply("KRV52_VERS|120|003");
            std::_Exit(boxes.isEmpty() && logHas("KRV52_VERS|120|003") ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // The child's reply does not affect this process, which still shows the waiting state.
    EXPECT_EQ(form->statusPanelText(0), kWaiting);
}

TEST_F(Form1Test, OutputReportLengthComesFromTheDeviceAndNeverExceedsTheBuffer)
{
    struct Case {
        quint16 announced;
        int written;
    };
    // Announced lengths of 65 and 9 write that many bytes, but 200 is cut to the 65-byte report.
    for (const Case c : {Case{65, 65}, Case{9, 9}, Case{200, 65}}) {
        // The window is built once and kept for every case.
        if (!form) {
            createForm();
            waitForFirstPass();
            plugTester();
        }
        tester->setOutputReportLength(c.announced);
        tester->clearWrittenReports();
        form->Timer1Timer();
        ASSERT_EQ(tester->writtenReports().size(), 1);
        EXPECT_EQ(tester->writtenReports().front(), expectedReport("KRV52_FUNC|").left(c.written));
    }
}

TEST_F(Form1Test, VersionReplyDecidesTheUpdateButton)
{
    struct Case {
        qint32 server;
        const char* reply;
        const char* line;
        bool button;
    };
    // The tester reports 120 with logo 004. Only a higher server version shows the update button:
    // 121 does, 120 does not, and 0, the start value, does not.
    const Case cases[] = {
        {121, "KRV52_VERS|120|004", "Actualizar tester !!!!", true},
        {120, "KRV52_VERS|120|004", "Actualización tester no necesaria !", false},
        {0, "KRV52_VERS|120|004", "Actualización tester no necesaria !", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        form.reset();
        createForm();
        form->DetectarUsb();
        plugTester();
        controller().setServerFirmwareVersion(c.server);
        reply(c.reply);
        EXPECT_EQ(controller().TesterFirmwareVersion(), 120);
        EXPECT_EQ(controller().LogoNumber(), 4);
        // A version reply stops the Timer3 fallback.
        EXPECT_FALSE(fallBack("Timer3")->isActive());
        EXPECT_EQ(form->logLines().last(), c.line);
        EXPECT_EQ(!button("pnlUpdate")->isHidden(), c.button);
        EXPECT_TRUE(logHas("Versión tester: 120"));
        EXPECT_TRUE(logHas("Versión logotipo: 004"));
        unplugTester();
    }
}

TEST_F(Form1Test, HandshakeFallsBackToTheLogoNumberThenToOne)
{
    createForm();
    waitForFirstPass();
    plugTester();

    // Firing Timer3 by hand requests the logo number and arms Timer4 for the next step.
    form->Timer3Timer();
    EXPECT_EQ(commands().last(), "KRV52_RMLO|");
    EXPECT_FALSE(fallBack("Timer3")->isActive());
    EXPECT_TRUE(fallBack("Timer4")->isActive());
    reply("KRV52_RMLO|00003");
    EXPECT_EQ(controller().LogoNumber(), 3);
    EXPECT_FALSE(fallBack("Timer4")->isActive());
    EXPECT_FALSE(button("pnlUpdate")->isHidden());
    // An RMLO reply sets only the logo. The version stays 9999, so the update is offered.
    EXPECT_EQ(controller().TesterFirmwareVersion(), 9999);
    EXPECT_EQ(form->logLines().last(), "Actualizar tester !!!!");

    // Hidden here so the Timer4 step is seen to show it again.
    button("pnlUpdate")->hide();
    // When Timer4 fires, the logo number falls back to 1 and the update is offered.
    form->Timer4Timer();
    EXPECT_EQ(controller().LogoNumber(), 1);
    EXPECT_FALSE(button("pnlUpdate")->isHidden());
    EXPECT_TRUE(logHas("Asignamos versión 1.0"));
}

// A version reply after Timer3 cancels Timer4. The button stays hidden because the server version
// is still 0.
TEST_F(Form1Test, VersionReplyAfterTheFirstFallBackStopsTheSecond)
{
    createForm();
    waitForFirstPass();
    plugTester();
    form->Timer3Timer();
    reply("KRV52_VERS|120|001");
    EXPECT_FALSE(fallBack("Timer4")->isActive());
    EXPECT_TRUE(button("pnlUpdate")->isHidden());
}

// Timer3 fires no sooner than 2.9 s after the first pass, and Timer4 no sooner than 0.9 s after
// that. The waits are capped at 8 s and 12 s.
TEST_F(Form1Test, FallBacksFireAtThreeSecondsAndOneSecondLater)
{
    plugTester();
    createForm(true, nullptr, /*realTimers=*/true);
    waitForFirstPass();
    QElapsedTimer clock;
    clock.start();
    while (!commands().contains("KRV52_RMLO|") && clock.elapsed() < 8000)
        pump(10);
    ASSERT_TRUE(commands().contains("KRV52_RMLO|"));
    EXPECT_GE(clock.elapsed(), 2900);
    const qint64 rmloAt = clock.elapsed();
    while (button("pnlUpdate")->isHidden() && clock.elapsed() < 12000)
        pump(10);
    EXPECT_FALSE(button("pnlUpdate")->isHidden());
    EXPECT_GE(clock.elapsed() - rmloAt, 900);
    EXPECT_EQ(controller().LogoNumber(), 1);
}

// Removal right after plugging stops both fallbacks, so no RMLO request is ever sent.
TEST_F(Form1Test, RemovalDuringTheHandshakeStopsTheFallBacks)
{
    createForm();
    waitForFirstPass();
    plugTester();
    unplugTester();
    EXPECT_FALSE(fallBack("Timer3")->isActive());
    EXPECT_FALSE(fallBack("Timer4")->isActive());
    EXPECT_FALSE(commands().contains("KRV52_RMLO|"));
    EXPECT_TRUE(button("pnlUpdate")->isHidden());
}

TEST_F(Form1Test, CompatibilityRuleAcceptsLogoFourAndAnyLogoInTheOwnEdition)
{
    createVelkoForm();
    waitForFirstPass();
    plugTester();
    reply("KRV52_VERS|120|004");
    EXPECT_TRUE(boxes.isEmpty());

    form.reset();
    // Without the settings file the next window is in the Own edition, which accepts logo 2.
    ASSERT_TRUE(QFile::remove(dir.filePath("Tester.ini")));
    tester = std::make_shared<SimTester>();
    createForm();
    form->DetectarUsb();
    plugTester();
    reply("KRV52_VERS|120|003");
    reply("KRV52_RMLO|00002");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(controller().LogoNumber(), 2);
}

TEST_F(Form1Test, IncompatibleTesterInTheVelkoEditionEndsTheProgramWithCodeOne)
{
    // Both a version reply and an RMLO reply carrying logo 3 must stop the Velko edition with code
    // 1. Code 2 means a box appeared without the stop, and 3 means neither happened.
    for (const char* incompatible : {"KRV52_VERS|120|003", "KRV52_RMLO|00003"}) {
        EXPECT_EXIT(
            {
                createVelkoForm();
                waitForFirstPass();
                plugTester();
                reply(QString::fromLatin1(incompatible));
                // Only reached when the program did not stop.
                std::exit(boxes.size() == 1 ? 2 : 3);
            },
            ::testing::ExitedWithCode(1), "")
            << incompatible;
    }
}

TEST_F(Form1Test, IncompatibleTesterShowsTheMessageFirst)
{
    // Replaces the stop by a recorded box; the stop itself is checked above.
    createVelkoForm();
    waitForFirstPass();
    plugTester();
    // The handler exits with 7 only if the text, caption and flags match. Reaching it proves the
    // message comes before the stop; 9 means no box was shown.
    EXPECT_EXIT(
        {
            ui::setMessageBoxHandler([](QWidget*, const QString& text, const QString& caption, unsigned flags) {
                const bool right = text == "This tester is not compatible with the software" &&
                                   caption == "Tester not compatible" && flags == 0x40;
                std::_Exit(right ? 7 : 8);
                return 0;
            });
            reply("KRV52_VERS|120|003");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(Form1Test, FunctionReplySwitchesAndTheValuePollAsksOnce)
{
    createForm();
    waitForFirstPass();
    plugTester();
    reply("KRV52_FUNC|OIL_");
    EXPECT_EQ(controller().CurrentFunction(), "OIL_");
    EXPECT_EQ(label("lblFuncion"), "OIL_");
    EXPECT_EQ(controller().ActiveScreen(), "OIL_");
    // A function switch makes the value poll due. One Timer2 tick sends the value command and
    // clears the flag, and the same function code does not set it again.
    EXPECT_TRUE(controller().PollReady());

    form->Timer2Timer();
    EXPECT_EQ(commands().last(), "KRV52_OIL_|");
    EXPECT_FALSE(controller().PollReady());
    const int sent = commands().size();
    form->Timer2Timer();
    EXPECT_EQ(commands().size(), sent) << "no value request without a reply";

    reply("KRV52_FUNC|OIL_");
    form->Timer2Timer();
    EXPECT_EQ(commands().size(), sent) << "the same function does not switch again";
}

// MENU has no value command, so Timer2 repeats the last command sent, the KRV52_FUNC| from Timer1,
// once per switch. The log then holds VERS, FUNC and FUNC, three commands in all.
TEST_F(Form1Test, FunctionWithoutValueCommandRepeatsTheLastCommandOncePerSwitch)
{
    createForm();
    waitForFirstPass();
    plugTester();
    form->Timer1Timer();
    reply("KRV52_FUNC|MENU");
    EXPECT_EQ(controller().ActiveScreen(), "MENU");
    EXPECT_EQ(visibleSavedButtons(), 7);
    form->Timer2Timer();
    EXPECT_EQ(commands().mid(1), (QStringList{"KRV52_FUNC|", "KRV52_FUNC|"}));
    form->Timer2Timer();
    reply("KRV52_FUNC|MENU");
    form->Timer2Timer();
    EXPECT_EQ(commands().size(), 3);

    // A code outside the switch table switches nothing, so every reply with it marks the poll.
    reply("KRV52_FUNC|ABCD");
    EXPECT_EQ(controller().ActiveScreen(), "MENU");
    EXPECT_EQ(visibleSavedButtons(), 0);
    form->Timer2Timer();
    reply("KRV52_FUNC|ABCD");
    form->Timer2Timer();
    // Two ABCD replies each made a repeat due, adding two more commands to reach 5.
    EXPECT_EQ(commands().size(), 5);
}

// Replies come padded with NULs. What the log and the function label take of their characters
// ends at the first NUL, as a text box shows it; the code itself is kept as received.
TEST_F(Form1Test, ReplyCharactersShownOrLoggedEndAtTheFirstNul)
{
    // "12\0" stops the version text at "12", and the COM1 value is logged with the program's
    // decimal comma.
    const struct {
        QString reply;
        QString line;
    } cases[] = {
        {QStringLiteral("KRV52_FUNC|OFF"), QStringLiteral("OFF")},
        {QStringLiteral("KRV52_RMLO|4"), QStringLiteral("Versión logotipo tester: 4")},
        {QStringLiteral("KRV52_VERS|120|4"), QStringLiteral("Versión logotipo: 4")},
        {QString::fromLatin1("KRV52_VERS|12\0|004", 18), QStringLiteral("Versión tester: 12")},
        {QStringLiteral("KRV52_COM1|0123|012"), QString::fromUtf8("Cylinder nº 2..: 012,")},
    };
    createForm();
    waitForFirstPass();
    plugTester();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        reply(c.reply);
        EXPECT_TRUE(logHas(c.line));
        for (const QString& line : form->logLines())
            ASSERT_FALSE(line.contains(QChar(0))) << line.toStdString();
    }
    EXPECT_EQ(label("lblFuncion"), "COM1");

    reply("KRV52_FUNC|OFF");
    EXPECT_EQ(label("lblFuncion"), "OFF");
    // The stored code keeps four characters after the separator, NUL included, while the label
    // shows "OFF".
    EXPECT_EQ(controller().CurrentFunction(), QString::fromLatin1("OFF\0", 4));
}

TEST_F(Form1Test, MalformedOrShortRepliesAreDroppedAndLaterRepliesWork)
{
    createForm();
    waitForFirstPass();
    plugTester();

    // Non-digits, a space, an empty field and a non-numeric logo all leave the values unset.
    // Timer3 stays armed and the raw reply is logged.
    for (const char* bad : {"KRV52_VERS|1x0|004", "KRV52_VERS|120|0 4", "KRV52_VERS|", "KRV52_RMLO|abcde"}) {
        SCOPED_TRACE(bad);
        reply(QString::fromLatin1(bad));
        EXPECT_EQ(controller().LogoNumber(), 0);
        EXPECT_EQ(controller().TesterFirmwareVersion(), 9999);
        EXPECT_TRUE(fallBack("Timer3")->isActive()) << "the handshake goes on";
        EXPECT_TRUE(logHas(QString::fromLatin1(bad)));
    }
    // A truncated prefix, an unknown command and a foreign string are logged as they are and leave
    // the screen unchanged.
    for (const char* other : {"KRV52_VE", "KRV52_ABCD|0000", "XYZ"}) {
        SCOPED_TRACE(other);
        const QString before = controller().ActiveScreen();
        reply(QString::fromLatin1(other));
        EXPECT_EQ(form->logLines().last(), other);
        EXPECT_EQ(controller().ActiveScreen(), before);
    }
    reply("KRV52_VERS|120|004");
    EXPECT_EQ(controller().TesterFirmwareVersion(), 120);
    EXPECT_FALSE(fallBack("Timer3")->isActive());
}
