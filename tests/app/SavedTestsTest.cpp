// The saved tests and the compression test: requests, replies, charts, report parameters and
// the close buttons.
#include "Form1Fixture.h"

#include "CaseName.h"
#include "chart/BarChart.h"
#include "instruments/AngularGauge.h"
#include "report/ReportProject.h"
#include "ui/GradientGroupBox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A compression reply: the code COM1 and six four-digit cylinder fields, which the tests below
// expect in tenths of a bar, so 0123 shows as 12,3 Bar and the two 0000 fields as zero.
const char* const kCompression = "KRV52_COM1|0123|0118|0125|0120|0000|0000";

// A bar as "label|value", so whole series compare and print as text lists.
QString bar(const QString& label, double value)
{
    // QString::number drops a trailing zero, so 5.0 prints as "5" and 12.3 as "12.3"; this is why
    // expectations elsewhere read "Pressure |5" or "Cyl # 1|10".
    return label + QLatin1Char('|') + QString::number(value);
}

// Walks the chart's series in stored order, one text per bar, so a test sees both how many bars
// there are and their order.
QStringList barTexts(const chart::BarChart& chart)
{
    QStringList texts;
    for (const chart::Bar& b : chart.series()->bars())
        texts << bar(b.label, b.value);
    return texts;
}

} // namespace

// A window on the simulated bus, the tester recognised and showing its menu.
class SavedTests : public Form1Test {
protected:
    // The order matters: the form must exist and finish its first pass before the tester is
    // plugged. The FUNC|MENU reply then puts every test on the menu screen. The ASSERTs stop
    // SetUp, and so the test, if either step did not take hold.
    void SetUp() override
    {
        Form1Test::SetUp();
        createForm();
        waitForFirstPass();
        plugTester();
        ASSERT_TRUE(controller().TesterConnected());
        reply("KRV52_FUNC|MENU");
        ASSERT_EQ(controller().ActiveScreen(), "MENU");
    }

    // A missing chart gives a one-item sentinel list, so the comparison fails with readable output
    // instead of dereferencing null.
    QStringList barsOf(const char* chartName) const
    {
        const auto* c = widget<chart::BarChart>(chartName);
        return c ? barTexts(*c) : QStringList{"<no chart>"};
    }
};

namespace {

// The widgets and the report project of one saved screen.
struct SavedScreen {
    // The four letters of the reply after "KRV52_", matched by screenOf.
    const char* code;
    const char* screen;
    const char* gauge;
    double scale; // the gauge's maximum
    const char* valueLabel;
    const char* maxLabel;
    // The name of the bar chart that shows value and maximum for this screen.
    const char* chart;
    // The report project whose Presion and Presion_Maxima parameters the reply fills.
    Project project;
};

// clang-format off
const SavedScreen kScreens[] = {
    {"SADB", "GroupAdBlueSaved",  "GaugeAdblueSaved",  30,   "lblAdblueSaved",  "lblAdBlueSavedMax",  "Chart2", "RvProject3"},
    {"SFUE", "GroupFuelSaved",    "GaugeFuelSaved",    30,   "lblFuelSaved",    "lblFuelSavedMax",    "Chart3", "RvProject4"},
    {"SCOO", "GroupSavedCooling", "GaugeSavedCooling", 30,   "lblSavedCooling", "lblSavedCoolingMax", "Chart4", "RvProject5"},
    {"SOIL", "GroupSavedOil",     "GaugeSavedOil",     30,   "lblSavedOil",     "lblSavedOilMax",     "Chart5", "RvProject7"},
    {"SHPD", "GroupSavedHP",      "GaugeSavedHP",      2000, "lblSavedHP",      "lblSavedHPMax",      "Chart6", "RvProject2"},
    {"SFSI", "GroupSavedFsi",     "GaugeSavedFsi",     300,  "lblSavedFsi",     "lblSavedFsiMax",     "Chart7", "RvProject8"},
};
// clang-format on

const SavedScreen& screenOf(const QString& reply)
{
    for (const SavedScreen& screen : kScreens) {
        // "KRV52_" is six characters, so mid(6, 4) of "KRV52_SFUE|0123|0187" is "SFUE".
        if (reply.mid(6, 4) == QLatin1String(screen.code))
            return screen;
    }
    // An unknown code throws, both inside a test and while the test names are built at
    // instantiation.
    throw std::invalid_argument("no saved screen for " + reply.toStdString());
}

// One saved-test reply from the menu and what its screen, chart and report project show.
struct SavedCase {
    const char* reply;
    // The text of the screen's value label; the HP row's value is whole bar ("0050" gives "  50
    // Bar"), the others tenths ("0123" gives "12,3 Bar").
    const char* valueText;
    const char* maxText;
    // Presion and Presion_Maxima are the report project's parameters; they end in " Bar" where the
    // maximum label ends in " Max".
    const char* presion;
    const char* presionMaxima;
    double value;
    // The maximum need not exceed the value, and may be negative: the SFSI row's "-001" is
    // expected as -0.1.
    double maximum;
};

// clang-format off
const SavedCase kSavedCases[] = {
    // reply                  value text   max text    Presion      Presion_Maxima value  maximum
    {"KRV52_SFUE|0123|0187", "12,3 Bar",  "18,7 Max", "12,3 Bar",  "18,7 Bar",    12.3,  18.7},
    {"KRV52_SADB|0025|0030", " 2,5 Bar",  " 3,0 Max", " 2,5 Bar",  " 3,0 Bar",    2.5,   3.0},
    {"KRV52_SCOO|0400|0450", "40,0 Bar",  "45,0 Max", "40,0 Bar",  "45,0 Bar",    40.0,  45.0},
    {"KRV52_SOIL|0050|0020", " 5,0 Bar",  " 2,0 Max", " 5,0 Bar",  " 2,0 Bar",    5.0,   2.0},
    {"KRV52_SHPD|0050|1350", "  50 Bar",  "1350 Max", "  50 Bar",  "1350 Bar",    50.0,  1350.0},
    {"KRV52_SFSI|2500|-001", "250,0 Bar", "-0,1 Max", "250,0 Bar", "-0,1 Bar",    250.0, -0.1},
};
// clang-format on

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.reply; }

} // namespace

class SavedReplyTest : public SavedTests, public ::testing::WithParamInterface<SavedCase> {};

// One saved reply taken from the menu must show just its screen and hide the saved-test buttons.
// It must fill both labels and both report parameters, draw two bars, and set the gauge's hand and
// external hand.
TEST_P(SavedReplyTest, FillsScreenChartAndReportParameters)
{
    const SavedCase& c = GetParam();
    const SavedScreen& screen = screenOf(c.reply);
    const QString code = QString::fromLatin1(screen.code);

    reply(c.reply);

    EXPECT_EQ(visibleScreens(), QStringList{screen.screen});
    EXPECT_EQ(controller().ActiveScreen(), code);
    EXPECT_EQ(controller().CurrentFunction(), code);
    EXPECT_EQ(label("lblFuncion"), code);
    // btnSavedFuel is checked as one of the saved-test buttons shown on the menu.
    EXPECT_TRUE(widget("btnSavedFuel")->isHidden());
    EXPECT_EQ(label(screen.valueLabel), c.valueText);
    EXPECT_EQ(label(screen.maxLabel), c.maxText);
    EXPECT_EQ(param(screen.project, "Presion"), c.presion);
    EXPECT_EQ(param(screen.project, "Presion_Maxima"), c.presionMaxima);
    EXPECT_EQ(barsOf(screen.chart), (QStringList{bar("Pressure ", c.value), bar("Max. Pressure ", c.maximum)}));
    const auto* gauge = widget<instruments::AngularGauge>(screen.gauge);
    // ASSERT rather than EXPECT, since the lines below dereference the gauge.
    ASSERT_NE(gauge, nullptr);
    EXPECT_DOUBLE_EQ(gauge->maximum(), screen.scale);
    EXPECT_DOUBLE_EQ(gauge->value(), c.value);
    ASSERT_NE(gauge->externalHand(), nullptr);
    EXPECT_DOUBLE_EQ(gauge->externalHand()->value(), c.maximum);
}

// Each case is named after its screen code, looked up through screenOf.
INSTANTIATE_TEST_SUITE_P(EverySavedTest, SavedReplyTest, ::testing::ValuesIn(kSavedCases),
                         [](const auto& p) { return std::string(screenOf(p.param.reply).code); });

// A second reply for the screen already shown must redraw it in place. The switch log line stays
// at the same count, the poll mark stays cleared, and the chart holds the new two bars, not four.
TEST_F(SavedTests, SecondReplyRefreshesWithoutSwitchingOrDoublingTheBars)
{
    reply("KRV52_SFUE|0123|0187");
    // The value-poll tick clears the poll mark, so PollReady staying false below shows no switch
    // happened.
    form->Timer2Timer();
    const qsizetype switches = form->logLines().count(QString::fromUtf8("Activando pantalla Fuel...!"));

    reply("KRV52_SFUE|0050|0060");

    EXPECT_EQ(form->logLines().count(QString::fromUtf8("Activando pantalla Fuel...!")), switches);
    EXPECT_FALSE(controller().PollReady());
    // "0050" and "0060" in tenths give 5 and 6, printed by bar() without decimals.
    EXPECT_EQ(barsOf("Chart3"), (QStringList{"Pressure |5", "Max. Pressure |6"}));
    EXPECT_EQ(label("lblFuelSaved"), " 5,0 Bar");
    EXPECT_EQ(Form1Probe::project(*form, "RvProject4").GetParam("Presion_Maxima"), " 6,0 Bar");
}

// From a live screen, a saved reply does switch: the saved screen replaces GroupOil and the poll
// is marked again.
TEST_F(SavedTests, SavedReplyOverALiveScreenSwitchesToTheSavedScreen)
{
    reply("KRV52_FUNC|OIL_");
    ASSERT_EQ(visibleScreens(), QStringList{"GroupOil"});
    form->Timer2Timer();

    reply("KRV52_SFUE|0123|0187");

    EXPECT_EQ(visibleScreens(), QStringList{"GroupFuelSaved"});
    EXPECT_EQ(controller().ActiveScreen(), "SFUE");
    EXPECT_TRUE(controller().PollReady());
}

TEST_F(SavedTests, CompressionReplyLogsChartsAndFillsTheParameters)
{
    // Only the lines this reply adds are compared, so earlier log lines from SetUp don't matter.
    const int before = int(form->logLines().size());

    reply(kCompression);

    EXPECT_EQ(visibleScreens(), QStringList{"GroupCompression"});
    EXPECT_EQ(controller().ActiveScreen(), "COM1");
    EXPECT_EQ(label("lblFuncion"), "COM1");
    // The log gets the raw reply, the code, the switch line, and then a heading between blank
    // lines. Each cylinder follows with its integer part padded to three digits, so 0123 becomes
    // "012,3 Bar".
    const QStringList expectedLog = {
        QString::fromLatin1(kCompression),
        "COM1",
        "Activando pantalla compresimetro...",
        " ",
        "Engine compression",
        " ",
        QString::fromUtf8("Cylinder nº 1..: 012,3 Bar"),
        QString::fromUtf8("Cylinder nº 2..: 011,8 Bar"),
        QString::fromUtf8("Cylinder nº 3..: 012,5 Bar"),
        QString::fromUtf8("Cylinder nº 4..: 012,0 Bar"),
        QString::fromUtf8("Cylinder nº 5..: 000,0 Bar"),
        QString::fromUtf8("Cylinder nº 6..: 000,0 Bar"),
        " ",
    };
    EXPECT_EQ(form->logLines().mid(before), expectedLog);

    // The report parameters use a different format from the log: "#" in place of "nº", and the
    // integer part padded to two characters, so zero reads " 0,0".
    const char* const parameters[6][2] = {
        {"Cilindro_1", "Cylinder # 1: 12,3 Bar"}, {"Cilindro_2", "Cylinder # 2: 11,8 Bar"},
        {"Cilindro_3", "Cylinder # 3: 12,5 Bar"}, {"Cilindro_4", "Cylinder # 4: 12,0 Bar"},
        {"Cilindro_5", "Cylinder # 5:  0,0 Bar"}, {"Cilindro_6", "Cylinder # 6:  0,0 Bar"},
    };
    for (const auto& [name, text] : parameters)
        EXPECT_EQ(Form1Probe::project(*form, "RvProject1").GetParam(name), text) << name;

    // The controller keeps the six cylinders as numbers in reply order.
    EXPECT_EQ(controller().CylinderValues(), (std::array<double, 6>{12.3, 11.8, 12.5, 12.0, 0.0, 0.0}));
    EXPECT_EQ(widget<chart::BarChart>("chart1")->title(), "Engine compression");
    // The first bar lies in the lowest slot, so cylinder 1 is on top.
    EXPECT_EQ(barTexts(*widget<chart::BarChart>("chart1")),
              (QStringList{"Cyl # 6|0", "Cyl # 5|0", "Cyl # 4|12", "Cyl # 3|12.5", "Cyl # 2|11.8", "Cyl # 1|12.3"}));
}

namespace {

// A request button and what it sends and logs.
struct RequestCase {
    const char* button;
    const char* command;
    const char* logLine; // nullptr: none
};

const RequestCase kRequestCases[] = {
    {"btnSavedFSI", "KRV52_SFSI|", "Requesting FSI data..."},
    {"btnSavedCompression", "KRV52_COM1|", "Requesting Compression data..."},
    {"btnSavedHP", "KRV52_SHPD|", "Requesting Common Rail data..."},
    {"btnSavedFuel", "KRV52_SFUE|", "Requesting Fuel data..."},
    {"btnSavedOil", "KRV52_SOIL|", nullptr},
    {"btnSavedCooling", "KRV52_SCOO|", "Requesting Cooling data..."},
    {"btnSavedAdblue", "KRV52_SADB|", "Requesting AdBlue data..."},
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.button; }

} // namespace

class SavedRequestTest : public SavedTests, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(SavedRequestTest, StopsBothPollsLogsAndSendsOnce)
{
    const RequestCase& c = GetParam();
    // Both polls must be running before the click, so the EXPECTs after it show the click stopped
    // them.
    ASSERT_TRUE(poll("Timer1")->isEnabled());
    ASSERT_TRUE(poll("Timer2")->isEnabled());
    // Drops anything sent during SetUp, so exactly the one request from the click is compared.
    tester->clearCommands();
    const QStringList logBefore = form->logLines();

    widget<QPushButton>(c.button)->click();

    // The command is the prefix, the code and a bar with no fields, sent once and kept as the
    // controller's current command.
    EXPECT_EQ(commands(), QStringList{c.command});
    EXPECT_EQ(controller().CurrentCommand(), c.command);
    EXPECT_FALSE(poll("Timer1")->isEnabled());
    EXPECT_FALSE(poll("Timer2")->isEnabled());
    // The log must be unchanged except for the case's one line; the oil button's row expects
    // nothing added.
    QStringList expectedLog = logBefore;
    if (c.logLine)
        expectedLog << c.logLine;
    EXPECT_EQ(form->logLines(), expectedLog);
    EXPECT_FALSE(widget<QPushButton>(c.button)->isHidden()) << "the buttons stay until a reply";
}

// Each case is named after its button.
INSTANTIATE_TEST_SUITE_P(EveryButton, SavedRequestTest, ::testing::ValuesIn(kRequestCases),
                         [](const auto& p) { return std::string(p.param.button); });

namespace {

// A saved screen brought up by its button and its reply, then closed with its "X" button;
// the repeated request's reply refreshes what the parameter shows.
struct CloseCase {
    const char* request;
    // The screen's "X" button, which hides it.
    const char* exit;
    const char* screen;
    // The reply that brings the screen up; second is the reply to the repeat request sent after
    // closing.
    const char* first;
    const char* second;
    Project project;
    const char* param;
    // What param holds after the second reply, e.g. "0040" on SADB gives " 4,0 Bar" and "0400" on
    // SHPD " 400 Bar".
    const char* paramAfterSecond;
};

// clang-format off
const CloseCase kCloseCases[] = {
    {"btnSavedAdblue",      "btnExitSavedAdblue",  "GroupAdBlueSaved",  "KRV52_SADB|0025|0030", "KRV52_SADB|0040|0050", "RvProject3", "Presion", " 4,0 Bar"},
    {"btnSavedFuel",        "btnExitSavedFuel",    "GroupFuelSaved",    "KRV52_SFUE|0123|0187", "KRV52_SFUE|0040|0050", "RvProject4", "Presion", " 4,0 Bar"},
    {"btnSavedCooling",     "btnExitSavedCooling", "GroupSavedCooling", "KRV52_SCOO|0025|0030", "KRV52_SCOO|0040|0050", "RvProject5", "Presion", " 4,0 Bar"},
    {"btnSavedOil",         "btnExitSavedOil",     "GroupSavedOil",     "KRV52_SOIL|0025|0030", "KRV52_SOIL|0040|0050", "RvProject7", "Presion", " 4,0 Bar"},
    {"btnSavedHP",          "btnExitSavedHP",      "GroupSavedHP",      "KRV52_SHPD|0050|1350", "KRV52_SHPD|0400|0500", "RvProject2", "Presion", " 400 Bar"},
    {"btnSavedFSI",         "btnExitSavedFsi",     "GroupSavedFsi",     "KRV52_SFSI|0025|0030", "KRV52_SFSI|0040|0050", "RvProject8", "Presion", " 4,0 Bar"},
    {"btnSavedCompression", "btnExitCompression",  "GroupCompression",  kCompression, "KRV52_COM1|0100|0100|0100|0100|0100|0100", "RvProject1", "Cilindro_1", "Cylinder # 1: 10,0 Bar"},
};
// clang-format on

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.exit; }

} // namespace

class CloseButtonTest : public SavedTests, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButtonTest, HidesTheScreenResumesThePollsAndTheRepeatRefreshesItHidden)
{
    const CloseCase& c = GetParam();
    // The code is read from the first reply, as screenOf does, and the expected repeat command is
    // built in the request buttons' form, e.g. "KRV52_SFUE|".
    const QString code = QString::fromLatin1(c.first).mid(6, 4);
    const QString command = QStringLiteral("KRV52_") + code + '|';
    widget<QPushButton>(c.request)->click();
    reply(c.first);
    ASSERT_EQ(visibleScreens(), QStringList{c.screen});

    widget<QPushButton>(c.exit)->click();

    // Closing hides every screen and restarts both polls, yet the active screen stays the saved
    // code, while the saved-test buttons stay hidden.
    EXPECT_EQ(visibleScreens(), QStringList{});
    EXPECT_TRUE(poll("Timer1")->isEnabled());
    EXPECT_TRUE(poll("Timer2")->isEnabled());
    EXPECT_EQ(controller().ActiveScreen(), code);
    EXPECT_TRUE(widget("btnSavedFuel")->isHidden());

    tester->clearCommands();
    // With the saved code still active, one value-poll tick sends its request again; a second tick
    // must send nothing more.
    form->Timer2Timer();
    EXPECT_EQ(commands(), QStringList{command});
    form->Timer2Timer();
    EXPECT_EQ(commands(), QStringList{command}) << "asked once";

    // The reply to that request updates the report parameter but leaves the screen hidden and the
    // active code unchanged.
    reply(c.second);
    EXPECT_EQ(visibleScreens(), QStringList{});
    EXPECT_EQ(controller().ActiveScreen(), code);
    EXPECT_EQ(param(c.project, c.param), c.paramAfterSecond);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, CloseButtonTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& p) { return std::string(p.param.exit); });

// The tick after closing sends the repeat request; the log size is taken after it, so only the
// reply's own lines are searched.
TEST_F(SavedTests, RepeatedCompressionReplyWritesItsLogLinesAgainAndRedrawsTheBars)
{
    button("btnSavedCompression")->click();
    reply(kCompression);
    widget<QPushButton>("btnExitCompression")->click();
    form->Timer2Timer();
    const int before = int(form->logLines().size());

    reply("KRV52_COM1|0100|0101|0102|0103|0104|0105");

    // The reply is handled hidden: the cylinder log lines are written again and the bars redrawn,
    // with "0105" as 10.5 on the lowest bar.
    EXPECT_TRUE(widget("GroupCompression")->isHidden());
    EXPECT_TRUE(form->logLines().mid(before).contains(QString::fromUtf8("Cylinder nº 6..: 010,5 Bar")));
    EXPECT_EQ(barTexts(*widget<chart::BarChart>("chart1")),
              (QStringList{"Cyl # 6|10.5", "Cyl # 5|10.4", "Cyl # 4|10.3", "Cyl # 3|10.2", "Cyl # 2|10.1", "Cyl # 1|10"}));
}

namespace {

// A saved reply whose value or maximum field is not a whole number, after a good one.
struct MalformedCase {
    const char* name;
    const char* reply;
    // The chart after the bad reply: empty when the value field fails, holding only the value bar
    // when the maximum field fails.
    QStringList bars;
    // Texts from the earlier good reply, 10,0 and 15,0, remain wherever the bad field stopped the
    // update before reaching them.
    const char* valueText;
    const char* maxText;
    const char* presion;
    const char* presionMaxima;
};

const MalformedCase kMalformedCases[] = {
    {"ValueWithAPoint", "KRV52_SFUE|01.3|0187", {}, "10,0 Bar", "15,0 Max", "10,0 Bar", "15,0 Bar"},
    {"MaximumWithAComma", "KRV52_SFUE|0123|01,7", {"Pressure |12.3"}, "12,3 Bar", "15,0 Max", "12,3 Bar", "15,0 Bar"},
    {"MaximumInHex", "KRV52_SFUE|0123|$0BB", {"Pressure |12.3"}, "12,3 Bar", "15,0 Max", "12,3 Bar", "15,0 Bar"},
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.reply; }

} // namespace

class MalformedSavedReplyTest : public SavedTests, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSavedReplyTest, KeepsWhatWasDoneBeforeTheBadField)
{
    const MalformedCase& c = GetParam();
    // A good reply sets 10,0 and 15,0, and MENU then hides the screen, so the bad reply's own
    // switch is what shows it again.
    reply("KRV52_SFUE|0100|0150");
    reply("KRV52_FUNC|MENU");
    ASSERT_EQ(visibleScreens(), QStringList{});

    reply(c.reply);

    EXPECT_EQ(visibleScreens(), QStringList{"GroupFuelSaved"});
    EXPECT_EQ(controller().ActiveScreen(), "SFUE");
    EXPECT_EQ(barsOf("Chart3"), c.bars);
    EXPECT_EQ(label("lblFuelSaved"), c.valueText);
    EXPECT_EQ(label("lblFuelSavedMax"), c.maxText);
    EXPECT_EQ(Form1Probe::project(*form, "RvProject4").GetParam("Presion"), c.presion);
    EXPECT_EQ(Form1Probe::project(*form, "RvProject4").GetParam("Presion_Maxima"), c.presionMaxima);
    // Expects the fixture's boxes list to stay empty, so the bad field adds nothing there.
    EXPECT_TRUE(boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ValueOrMaximum, MalformedSavedReplyTest, ::testing::ValuesIn(kMalformedCases), CaseName());

// A compression reply with a bad third field is expected to clear the chart, write that field's
// raw text to the log, and update cylinders 1 and 2. Cylinders 3 to 6 keep the 10,0 of the earlier
// reply.
TEST_F(SavedTests, MalformedCompressionFieldKeepsTheClearedChartAndTheEarlierCylinders)
{
    reply("KRV52_COM1|0100|0100|0100|0100|0100|0100");
    reply("KRV52_FUNC|MENU");

    reply("KRV52_COM1|0123|0118|01x5|0120|0000|0000");

    EXPECT_EQ(visibleScreens(), QStringList{"GroupCompression"});
    EXPECT_EQ(widget<chart::BarChart>("chart1")->series()->count(), 0);
    // The log line keeps the raw characters, split before the last digit: "01x5" becomes "01x,5
    // Bar".
    EXPECT_TRUE(form->logLines().contains(QString::fromUtf8("Cylinder nº 3..: 01x,5 Bar")));
    EXPECT_EQ(Form1Probe::project(*form, "RvProject1").GetParam("Cilindro_2"), "Cylinder # 2: 11,8 Bar");
    EXPECT_EQ(Form1Probe::project(*form, "RvProject1").GetParam("Cilindro_3"), "Cylinder # 3: 10,0 Bar");
    EXPECT_EQ(controller().CylinderValues(), (std::array<double, 6>{12.3, 11.8, 10.0, 10.0, 10.0, 10.0}));
}
