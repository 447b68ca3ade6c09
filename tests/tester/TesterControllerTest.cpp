// The tester's controller without a window, over the simulated bus: recognition, the version
// handshake, the polls, the replies and the running values, as its view is told them.
#include "tester/TesterController.h"

#include "device/TesterIdentity.h"
#include "ParkedTimers.h"
#include "RecordingView.h"
#include "SimHidBus.h"
#include "SimTester.h"
#include "SimWait.h"
#include "text/TextFormat.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using tester::TesterController;

namespace {

// The waiting text shown while no tester is recognised; tests expect it both as a log line and as
// a status line.
const QString kWaiting = QStringLiteral("En attente de l'appareil ....");

// The warnings the program writes (to standard error, unless recorded here).
QStringList recordedWarnings;
// Installed only around the tests that check warnings; it keeps warning-level messages and drops
// every other type.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        recordedWarnings << message;
}

// Owns a simulated bus, a simulated tester and a recording view; the controller is made later by
// create, so each test can plug devices before the controller starts.
class ControllerTest : public ::testing::Test {
protected:
    // The program format is reached by reference and shared across tests, so each test sets a
    // comma here and TearDown puts the point back; label texts such as " 2,5 Bar" depend on it.
    void SetUp() override { text::programFormat().decimalSeparator = QLatin1Char(','); }
    void TearDown() override
    {
        // The controller is destroyed first, while the bus and view it was given still exist.
        controller.reset();
        text::programFormat().decimalSeparator = QLatin1Char('.');
    }

    // The controller; its timers parked far away unless `realTimers`, the tests then fire the
    // handlers themselves.
    void create(bool velko = false, bool realTimers = false)
    {
        // The controller is given the fixture's bus and view, which is why restart and TearDown
        // reset it before those are replaced or destroyed.
        controller = std::make_unique<TesterController>(*bus, view);
        // Only the Velko edition stops for testers reporting a logo other than four (see
        // VelkoEditionStopsForAnyLogoButFour).
        controller->setEdition(velko ? Edition::Velko : Edition::Own);
        // With parked timers nothing fires by itself, so tests call the timer handlers directly;
        // only the handshake timing test runs real timers.
        if (!realTimers)
            simwait::parkTimers(*controller);
    }
    // Poll timers are looked up by object name; running falls back to a plain QTimer when the name
    // is no PollTimer.
    timer::PollTimer* timer(const char* name) const { return controller->findChild<timer::PollTimer*>(name); }
    bool running(const char* name) const
    {
        if (const auto* poll = timer(name))
            return poll->isEnabled();
        // The name must belong to an existing timer, since findChild returns null when nothing
        // matches.
        return controller->findChild<QTimer*>(name)->isActive();
    }

    // `before` is the bus's deviceChangeCount read before a plug or unplug, or 0 for the first
    // pass after the controller is created.
    void waitForPass(int before) { simwait::forPass(*bus, before); }
    // Everything anew: a bus, a tester and a view.
    void restart()
    {
        // Reset before the bus and view it was given are replaced.
        controller.reset();
        bus = std::make_unique<sim::SimHidBus>();
        tester = std::make_shared<sim::SimTester>();
        // A new view also resets `stops` to zero.
        view = RecordingView();
    }
    // A tester recognised by a new controller on the first pass; the view's record starts
    // after it.
    void createRecognised(bool velko = false)
    {
        // plugBeforeStart makes the tester present when the controller's first pass runs.
        bus->plugBeforeStart(tester);
        create(velko);
        waitForPass(0);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(controller->TesterConnected());
        // The recognition calls are dropped, so tests see only what follows.
        view.calls.clear();
    }
    void reply(const QString& text) { simwait::reply(*tester, text); }
    static void pump(int ms) { simwait::pump(ms); }

    // Member defaults give each test its own bus, tester and view; restart replaces them within
    // one test.
    std::unique_ptr<sim::SimHidBus> bus = std::make_unique<sim::SimHidBus>();
    std::shared_ptr<sim::SimTester> tester = std::make_shared<sim::SimTester>();
    RecordingView view;
    std::unique_ptr<TesterController> controller;
};

TEST_F(ControllerTest, RecognisesATesterPresentAtStartAndAsksForItsVersion)
{
    bus->plugBeforeStart(tester);
    create();
    waitForPass(0);

    EXPECT_TRUE(controller->TesterConnected());
    // The order of the view calls is checked as well as their content.
    EXPECT_EQ(view.calls, (QStringList{"status Tester connected", "connected 1", "savedButtons 1", "clearLog",
                                       "log Tester détecté..."}));
    // The version request is the one command sent on recognition.
    EXPECT_EQ(tester->commands(), QStringList{"KRV52_VERS|"});
    EXPECT_EQ(controller->CurrentCommand(), "KRV52_VERS|");
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("Timer2"));
    EXPECT_TRUE(running("Timer3"));
}

TEST_F(ControllerTest, WaitsWithoutATesterAndReleasesOneThatLeaves)
{
    create();
    waitForPass(0);
    EXPECT_EQ(view.calls, (QStringList{"clearLog", "log " + kWaiting, "status " + kWaiting}));

    // The count is read before each plug or unplug so waitForPass waits for that change, not for
    // an earlier pass.
    int before = bus->deviceChangeCount();
    bus->plug(tester);
    waitForPass(before);
    // A function reply moves the screen off "OFF", so the unplug can be seen putting it back.
    reply("KRV52_FUNC|OIL_");
    ASSERT_EQ(controller->ActiveScreen(), "OIL_");
    view.calls.clear();

    before = bus->deviceChangeCount();
    bus->unplug(tester);
    waitForPass(before);
    EXPECT_EQ(view.calls, (QStringList{"trace Libéré!", "status " + kWaiting, "connected 0", "savedButtons 0",
                                       "hideScreens", "function OFF", "updateButton 0"}));
    EXPECT_FALSE(controller->TesterConnected());
    EXPECT_EQ(controller->TesterDevice(), nullptr);
    EXPECT_FALSE(bus->isCheckedOut(*tester));
    EXPECT_EQ(controller->CurrentFunction(), "OFF");
    EXPECT_EQ(controller->ActiveScreen(), "OFF");
    // After release the function poll and the handshake timer stop, while Timer2 keeps running.
    EXPECT_FALSE(running("Timer1"));
    EXPECT_FALSE(running("Timer3"));
    EXPECT_TRUE(running("Timer2"));
}

TEST_F(ControllerTest, HoldsTheBootloaderSilently)
{
    const auto bootloader = std::make_shared<sim::SimTester>(QString(device::BootloaderProduct));
    bus->plugBeforeStart(bootloader);
    create();
    waitForPass(0);
    // The bootloader is taken from the bus yet not reported as a connected tester, and nothing
    // reaches the view.
    EXPECT_TRUE(bus->isCheckedOut(*bootloader));
    EXPECT_FALSE(controller->TesterConnected());
    EXPECT_TRUE(view.calls.isEmpty());
    // Even a poll tick writes nothing to a held bootloader.
    controller->Timer1Timer();
    EXPECT_TRUE(bootloader->writtenReports().isEmpty());
}

// The bootloader has the tester's ids but speaks another protocol: whatever it sends, even a
// report that reads like a tester reply the Velko edition would refuse, is traced and nothing
// else.
TEST_F(ControllerTest, ReportsOfAHeldBootloaderAreOnlyTraced)
{
    const auto bootloader = std::make_shared<sim::SimTester>(QString(device::BootloaderProduct));
    bus->plugBeforeStart(bootloader);
    create(/*velko=*/true);
    waitForPass(0);
    ASSERT_TRUE(bus->isCheckedOut(*bootloader));
    for (const char* report : {"KRV52_FUNC|OIL_", "KRV52_OIL_|0025", "KRV52_VERS|120|003", "KRV52_RMLO|00003",
                               "KRV52_SFUE|0123|0187", "KRV52_COM1|0123|0118|0125|0120|0000|0000", "KRV52_VERS|1x0"}) {
        SCOPED_TRACE(report);
        view.calls.clear();
        simwait::reply(*bootloader, QString::fromLatin1(report));
        const QString text = QString::fromLatin1(report);
        // Reports are traced at their full 64-character length, the text followed by NUL padding;
        // the 15-character "KRV52_FUNC|OIL_" is traced with 49 NULs.
        EXPECT_EQ(view.calls, QStringList{"trace " + text + QString(64 - text.size(), QChar(0))});
    }
    EXPECT_EQ(view.stops, 0);
    EXPECT_EQ(controller->CurrentFunction(), "OFF");
    EXPECT_EQ(controller->ActiveScreen(), "OFF");
    EXPECT_FALSE(controller->PollReady());
    EXPECT_EQ(controller->LogoNumber(), 0);
    // 9999 is the firmware value kept while no version has been read, as the malformed handshake
    // test also shows.
    EXPECT_EQ(controller->TesterFirmwareVersion(), 9999);
}

namespace {

// A write the tester does not take: refused, or taken short of the report's length.
struct WriteFailureCase {
    // Becomes the instance name suffix, e.g. ".../Refused".
    const char* name;
    // Member setter on the simulated device that switches this kind of failure on or off.
    void (sim::SimHidDevice::*fail)(bool);
};

const WriteFailureCase kWriteFailures[] = {
    {"Refused", &sim::SimHidDevice::setWritesFail},
    {"Short", &sim::SimHidDevice::setWritesShort},
};

} // namespace

class FailedWriteTest : public ControllerTest, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(FailedWriteTest, IsLoggedOnceARunAndNotSentAgain)
{
    createRecognised();
    // Drops the version request sent on recognition, so only this test's writes are counted.
    tester->clearCommands();
    // The pointer-to-member operator ->* needs a raw pointer, hence tester.get() rather than the
    // shared_ptr.
    const auto failing = [this](bool fail) { (tester.get()->*GetParam().fail)(fail); };
    recordedWarnings.clear();
    // The previous handler is restored at the end, so later tests write warnings as before.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);

    // Five sends give two log lines and one command: each command text's failure is logged only
    // once, even after a successful write between failures, and failed writes never appear among
    // the tester's commands.
    failing(true);
    controller->UsbSend(QStringLiteral("KRV52_FUNC|"));
    controller->UsbSend(QStringLiteral("KRV52_FUNC|"));
    controller->UsbSend(QStringLiteral("KRV52_OIL_|"));
    failing(false);
    controller->UsbSend(QStringLiteral("KRV52_FUNC|"));
    failing(true);
    controller->UsbSend(QStringLiteral("KRV52_OIL_|"));

    qInstallMessageHandler(previous);
    const QStringList said{"Write to the tester failed: KRV52_FUNC|", "Write to the tester failed: KRV52_OIL_|"};
    EXPECT_EQ(view.calls, (QStringList{"log " + said[0], "log " + said[1]}));
    // The same texts go to the view's log and out as Qt warnings.
    EXPECT_EQ(recordedWarnings, said);
    EXPECT_EQ(tester->commands(), QStringList{"KRV52_FUNC|"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedWriteTest, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControllerTest, HandshakeFallsBackAfterThreeSecondsAndAgainAfterOne)
{
    bus->plugBeforeStart(tester);
    // Real timers here, since the test measures the handshake fall-backs by wall clock.
    create(false, /*realTimers=*/true);
    waitForPass(0);
    QElapsedTimer clock;
    clock.start();
    // Pumps events until the logo request goes out, for at most 8 s; the check at 2900 ms leaves
    // slack below the 3 s fall-back for timer jitter.
    while (!tester->commands().contains("KRV52_RMLO|") && clock.elapsed() < 8000)
        pump(10);
    ASSERT_TRUE(tester->commands().contains("KRV52_RMLO|"));
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_TRUE(view.callsOf("trace").contains("Versión tester no detectada!"));
    const qint64 logoAskedAt = clock.elapsed();
    // The second fall-back, about a second after the logo request, ends the handshake with logo 1
    // and shows the update button.
    while (!view.calls.contains("updateButton 1") && clock.elapsed() < 12000)
        pump(10);
    EXPECT_GE(clock.elapsed() - logoAskedAt, 900);
    EXPECT_EQ(controller->LogoNumber(), 1);
    EXPECT_FALSE(running("Timer3"));
    EXPECT_FALSE(running("Timer4"));
}

TEST_F(ControllerTest, VersionReplyEndsTheHandshakeAndComparesWithTheServer)
{
    struct Case {
        qint32 server;
        const char* line;
        bool button;
    };
    // Server 121 is above the tester's 120, so an update is offered; 120 and 0 are not above it,
    // and none is offered.
    for (const Case c : {Case{121, "Actualizar tester !!!!", true}, Case{120, "Actualización tester no necesaria !", false},
                         Case{0, "Actualización tester no necesaria !", false}}) {
        SCOPED_TRACE(c.server);
        restart();
        createRecognised();
        controller->setServerFirmwareVersion(c.server);
        controller->Timer3Timer();
        // The reply carries firmware 120 and logo 4 in its two fields.
        reply("KRV52_VERS|120|004");
        EXPECT_FALSE(running("Timer4")) << "the second fall-back does not fire";
        EXPECT_EQ(controller->TesterFirmwareVersion(), 120);
        EXPECT_EQ(controller->LogoNumber(), 4);
        EXPECT_EQ(view.callsOf("log"), QStringList{c.line});
        EXPECT_EQ(view.calls.contains("updateButton 1"), c.button);
    }
}

TEST_F(ControllerTest, VelkoEditionStopsForAnyLogoButFour)
{
    struct Case {
        bool velko;
        const char* reply;
        int stops;
    };
    // The Velko edition stops for any logo but four, whether the logo comes in a version reply or
    // a logo reply; the own edition never stops.
    for (const Case c : {Case{true, "KRV52_VERS|120|004", 0}, Case{true, "KRV52_VERS|120|003", 1},
                         Case{true, "KRV52_RMLO|00003", 1}, Case{false, "KRV52_VERS|120|003", 0},
                         Case{false, "KRV52_RMLO|00002", 0}}) {
        SCOPED_TRACE(c.reply);
        restart();
        createRecognised(c.velko);
        reply(QString::fromLatin1(c.reply));
        EXPECT_EQ(view.stops, c.stops);
    }
}

TEST_F(ControllerTest, MalformedHandshakeReplyIsDroppedAndTheHandshakeGoesOn)
{
    createRecognised();
    // "1x0" does not read as a number, so the reply is dropped and the handshake timer keeps
    // running.
    reply("KRV52_VERS|1x0|004");
    // The traced report is 18 characters plus 46 NULs; the bad field "1x0" is characters 12 to 14,
    // counted from 1.
    EXPECT_EQ(view.calls, (QStringList{"trace KRV52_VERS|1x0|004" + QString(46, QChar(0)),
                                       "trace Reply dropped, characters 12 to 14 do not read as a number: \"1x0\""}));
    EXPECT_EQ(controller->LogoNumber(), 0);
    EXPECT_EQ(controller->TesterFirmwareVersion(), 9999);
    EXPECT_TRUE(running("Timer3"));
}

// A device flooding malformed replies: standard error takes one line a second, the next line
// after the second counts those held back; every dropped reply is still traced.
TEST_F(ControllerTest, DroppedRepliesWarnAtMostOnceASecond)
{
    const QString line = QStringLiteral("Reply dropped, characters 12 to 14 do not read as a number: \"1x0\"");
    // Worked through: from 0 to 499 the first reply is written and 499 held; 500 to 998 holds 499
    // more, 998 in all; at 1000 a second has passed, so a line is written with that count. At 5000
    // a line is written, and 5001 is held. At 6001, 1001 ms after the last written line, a line is
    // written with 1 held.
    const struct {
        std::int64_t at;
        int replies; // one each millisecond from `at` on
        QStringList written;
    } steps[] = {
        {0, 500, {line}},
        {500, 499, {}},
        {1000, 1, {line + " (998 more held back since the last one shown)"}},
        {1999, 1, {}},
        {5000, 2, {line + " (1 more held back since the last one shown)"}},
        {6001, 1, {line + " (1 more held back since the last one shown)"}},
        {9000, 1, {line}},
    };
    createRecognised();
    std::int64_t now = 0;
    // The controller reads this clock for the rate limit, so the test sets the time exactly, in
    // milliseconds.
    controller->setClock([&now] { return now; });
    // Built once and fed straight to HidContDeviceData, without going through the bus.
    const QByteArray malformed = sim::SimTester::makeReply(QStringLiteral("KRV52_VERS|1x0|004"));
    recordedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    int replies = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        recordedWarnings.clear();
        now = step.at;
        // `now` advances one millisecond per reply, so a step of 500 replies from 0 ends at 499.
        for (int i = 0; i < step.replies; ++i, ++now, ++replies)
            controller->HidContDeviceData(malformed);
        EXPECT_EQ(recordedWarnings, step.written);
    }
    qInstallMessageHandler(previous);
    // Every reply is traced, whatever the rate limit held back.
    EXPECT_EQ(view.callsOf("trace").count(line), replies);
}

TEST_F(ControllerTest, FunctionReplySwitchesAndTheValuePollAsksOncePerReading)
{
    createRecognised();
    // Sends the function request that the following reply answers.
    controller->Timer1Timer();
    reply("KRV52_FUNC|OIL_");
    EXPECT_EQ(controller->CurrentFunction(), "OIL_");
    EXPECT_EQ(controller->ActiveScreen(), "OIL_");
    EXPECT_TRUE(controller->PollReady());
    // mid(1) leaves out the first call, the reply's own trace.
    EXPECT_EQ(view.calls.mid(1), (QStringList{"function OIL_", "trace OIL_", "savedButtons 0", "hideScreens",
                                              "trace Activando pantalla aceite...", "screen OIL_"}));

    // Of two ticks only the first sends the value request; the poll then waits until a reading
    // arrives.
    controller->Timer2Timer();
    controller->Timer2Timer();
    // mid(1) skips the version request sent on recognition; next come the function request from
    // Timer1Timer and the single value request.
    EXPECT_EQ(tester->commands().mid(1), (QStringList{"KRV52_FUNC|", "KRV52_OIL_|"}));
    EXPECT_FALSE(controller->PollReady());

    reply("KRV52_OIL_|0025");
    EXPECT_TRUE(controller->PollReady());
    controller->Timer2Timer();
    EXPECT_EQ(tester->commands().last(), "KRV52_OIL_|");
    // Four commands so far: version, function and two value requests.
    EXPECT_EQ(tester->commands().size(), 4);

    // The menu has no value command: the last command goes out again, once per switch.
    reply("KRV52_FUNC|MENU");
    EXPECT_TRUE(view.calls.endsWith("savedButtons 1"));
    controller->Timer2Timer();
    controller->Timer2Timer();
    // Of the two ticks after the switch only one sends, repeating the last command.
    EXPECT_EQ(tester->commands().mid(4), QStringList{"KRV52_OIL_|"});
}

// In the table, M003 fields read as thousandths less one: 2000 gives 1, 0500 gives -0.5 and -500
// gives -1.5. OIL_ refuses "12,5". VACU reads it with the fixture's comma, so "12.5" is refused
// and the earlier 850 stays.
struct LiveCase {
    const char* code;
    const char* earlier; // nullptr: none
    const char* field;
    // For a null, the reply is expected to be dropped and traced.
    const char* shown;   // the view's line; nullptr: the reply changes nothing
    const char* maximum; // the running value's name
    // Expected running value of the entry named by `maximum` after the reply.
    long double highest;
};

// clang-format off
const LiveCase kLiveCases[] = {
    {"OIL_", nullptr, "0025", "OIL_|2.5| 2,5 Bar| 2,5 Max|",          "MaxOil",  2.5L},
    {"OIL_", "0025",  "0020", "OIL_|2| 2,0 Bar| 2,5 Max|",            "MaxOil",  2.5L},
    {"OIL_", "0030",  "12,5", nullptr,                                 "MaxOil",  3},
    {"M003", "2000",  "0500", "M003|-0.5|-0,500 Bar|1,000 Max|-0,500 Min", "MaxM003", 1},
    {"M003", nullptr, "-500", "M003|-1.5|-1,500 Bar|-1,000 Max|-1,500 Min", "MinM003", -1.5L},
    {"LOSS", nullptr, "0100", "LOSS|96| 96 %| 96 Max|",               "MaxLoss", 96},
    {"LOSS", nullptr, "3000", "LOSS|0|  0 %|  0 Max|",                "MaxLoss", 0},
    {"VACU", nullptr, "12,5", "VACU|12.5|  13 mbar|  13 Max|",        "MaxVacuum", 12.5L},
    {"VACU", "0850",  "12.5", nullptr,                                 "MaxVacuum", 850},
    {"CRHP", nullptr, "1800", "CRHP|1800|1800 Bar|1800 Max|",          "MaxCRHP", 1800},
};
// clang-format on

class LiveReadingTest : public ControllerTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveReadingTest, ScalesKeepsTheRunningValueAndShowsTheTexts)
{
    const LiveCase& c = GetParam();
    const QString code = QString::fromLatin1(c.code);
    createRecognised();
    reply("KRV52_FUNC|" + code);
    // An earlier reading sets the running value before the reply under test.
    if (c.earlier)
        reply("KRV52_" + code + '|' + c.earlier);
    // Sends the value request, so the reply under test answers a pending poll.
    controller->Timer2Timer();
    view.calls.clear();

    reply("KRV52_" + code + '|' + c.field);

    const QStringList shown = view.callsOf("live");
    EXPECT_EQ(shown, c.shown ? QStringList{c.shown} : QStringList{});
    // An accepted reading makes the poll ready again; a dropped one leaves it waiting.
    EXPECT_EQ(controller->PollReady(), c.shown != nullptr);
    EXPECT_EQ(controller->RunningValue(QString::fromLatin1(c.maximum)), c.highest);
    if (!c.shown) {
        EXPECT_TRUE(view.callsOf("trace").last().startsWith("Reply dropped, the value field"));
    }
}

INSTANTIATE_TEST_SUITE_P(SomeCodes, LiveReadingTest, ::testing::ValuesIn(kLiveCases),
                         [](const ::testing::TestParamInfo<LiveCase>& p) {
                             std::string name = p.param.code;
                             // The first case, code OIL_, is named "OIL_0"; the index keeps cases
                             // of one code apart.
                             std::erase(name, '_');
                             return name + "_" + std::to_string(p.index);
                         });

TEST_F(ControllerTest, LiveReplyOfAnotherScreenChangesNothingEvenWhenMalformed)
{
    createRecognised();
    reply("KRV52_FUNC|FUEL");
    controller->Timer2Timer();
    view.calls.clear();
    // OIL_ replies, well-formed or not, while the FUEL screen is active.
    for (const char* other : {"KRV52_OIL_|0080", "KRV52_OIL_|12,5"}) {
        reply(other);
        EXPECT_FALSE(controller->PollReady());
    }
    EXPECT_EQ(view.calls.size(), 2) << "only the replies are traced";
    EXPECT_EQ(controller->RunningValue(u"MaxOil"), 0);
}

TEST_F(ControllerTest, SwitchAndResetStartTheRunningValuesAfresh)
{
    createRecognised();
    reply("KRV52_FUNC|M003");
    reply("KRV52_M003|3000");
    reply("KRV52_M003|0500");
    // Following the M003 scale, 3000 gives the maximum 2 and 0500 gives the minimum -0.5.
    EXPECT_EQ(controller->RunningValue(u"MaxM003"), 2);
    EXPECT_EQ(controller->RunningValue(u"MinM003"), -0.5L);

    // After a reset this code's maximum is -1 and its minimum 3.
    controller->resetRunningValues(tester::functionRow(u"M003"));
    EXPECT_EQ(controller->RunningValue(u"MaxM003"), -1);
    EXPECT_EQ(controller->RunningValue(u"MinM003"), 3);

    reply("KRV52_M003|3000");
    reply("KRV52_FUNC|OIL_");
    reply("KRV52_OIL_|0060");
    // Switching back to M003 resets its values, so the 3000 reading taken before the switch no
    // longer counts.
    reply("KRV52_FUNC|M003");
    EXPECT_EQ(controller->RunningValue(u"MaxM003"), -1);
    EXPECT_EQ(controller->RunningValue(u"MinM003"), 3);
    EXPECT_EQ(controller->RunningValue(u"MaxOil"), 6) << "another screen keeps its own";
}

TEST_F(ControllerTest, SavedTestRequestStopsThePollsAndItsReplyShowsUpToABadField)
{
    createRecognised();
    // Sends the code's request and pauses both polls until resumePolls.
    controller->requestSavedTest(tester::functionRow(u"SFUE"));
    EXPECT_EQ(tester->commands().last(), "KRV52_SFUE|");
    EXPECT_EQ(view.calls, QStringList{"trace Requesting Fuel data..."});
    EXPECT_FALSE(running("Timer1"));
    EXPECT_FALSE(running("Timer2"));
    view.calls.clear();

    // "0123" reads as 12.3 and is shown; the second field "01,7" fails, so handling stops there
    // with a trace.
    reply("KRV52_SFUE|0123|01,7");
    EXPECT_EQ(view.calls.mid(1), (QStringList{"clearSaved SFUE", "function SFUE", "trace SFUE", "savedButtons 0",
                                              "hideScreens", "trace Activando pantalla Fuel...!",
                                              "screen SFUE", "savedValue SFUE|12.3|12,3 Bar|12,3 Bar",
                                              "trace Reply dropped, characters 17 to 20 do not read as a "
                                              "number: \"01,7\""}));

    view.calls.clear();
    reply("KRV52_SHPD|0050|1350");
    // SHPD fields are whole bars, padded to four characters in the labels; it is shown although
    // the SFUE screen is active.
    EXPECT_EQ(view.callsOf("savedValue"), QStringList{"SHPD|50|  50 Bar|  50 Bar"});
    EXPECT_EQ(view.callsOf("savedMaximum"), QStringList{"SHPD|1350|1350 Max|1350 Bar"});

    controller->resumePolls();
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("Timer2"));
}

TEST_F(ControllerTest, CompressionReplyLogsItsCharactersAndShowsTheCylinders)
{
    createRecognised();
    // Six fields in tenths of a bar: 0123 is 12.3; each cylinder gets a label line, and all six
    // values go to the view together.
    reply("KRV52_COM1|0123|0118|0125|0120|0000|0000");
    const QStringList cylinders = view.callsOf("cylinder");
    ASSERT_EQ(cylinders.size(), 6);
    EXPECT_EQ(cylinders.front(), "1|Cylinder # 1: 12,3 Bar");
    EXPECT_EQ(cylinders.back(), "6|Cylinder # 6:  0,0 Bar");
    EXPECT_EQ(view.callsOf("cylinders"), QStringList{"12.3|11.8|12.5|12|0|0"});
    // The trace puts a comma before each field's last digit, so 0123 is traced as 012,3.
    EXPECT_TRUE(view.callsOf("trace").contains(QString::fromUtf8("Cylinder nº 1..: 012,3 Bar")));
    EXPECT_EQ(controller->ActiveScreen(), "COM1");

    view.calls.clear();
    // The second field fails: cylinder 1 is updated before it, cylinders 2 to 6 keep the earlier
    // reading, and no bars are drawn.
    reply("KRV52_COM1|0100|01x0|0100|0100|0100|0100");
    // The trace keeps the raw characters even when they do not read as a number, so 01x0 becomes
    // 01x,0.
    EXPECT_TRUE(view.callsOf("trace").contains(QString::fromUtf8("Cylinder nº 2..: 01x,0 Bar")));
    EXPECT_EQ(view.callsOf("cylinder"), QStringList{"1|Cylinder # 1: 10,0 Bar"});
    EXPECT_TRUE(view.callsOf("cylinders").isEmpty()) << "no bars from a malformed reply";
    EXPECT_EQ(controller->CylinderValues(), (std::array<double, 6>{10.0, 11.8, 12.5, 12.0, 0.0, 0.0}));
}

} // namespace
