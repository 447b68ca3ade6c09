// The twelve live screens: live-value replies, running maxima and minimum, reset buttons.
#include "Form1Fixture.h"

#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"
#include "ui/GradientGroupBox.h"

#include <QLabel>
#include <QPushButton>

#include <string_view>

using namespace std::string_view_literals;

namespace {

// The widgets and the running value of one live screen.
struct LiveScreen {
    // The four-character code that follows "KRV52_" in this screen's function and value replies.
    const char* code;
    const char* valueLabel;
    const char* maxLabel;
    const char* instrument;
    // Passed to the controller's RunningValue to read the running maximum, which is separate from
    // the label's text.
    const char* running; // the running maximum's name
};

// Twelve screens. LOSS and PART show a SegmentedBar, and the others show an AngularGauge, which is
// why shownValue tries both.
const LiveScreen kScreens[] = {
    {"OIL_", "lblOil", "lblOilMax", "GaugeOil", "MaxOil"},
    {"M003", "lblM003", "lblMaxM003", "GaugeM003", "MaxM003"},
    {"LOSS", "lblLoss", "lblLossMax", "pbLoss", "MaxLoss"},
    {"VACU", "lblVacuum", "lblVacuumMax", "GaugeVacuum", "MaxVacuum"},
    {"FUEL", "lblFuel", "lblFuelMax", "GaugeFuel", "MaxFuel"},
    {"ADBL", "lblAdblue", "lblAdblueMax", "GaugeAdblue", "MaxAdblue"},
    {"M300", "lblM300", "lblM300Max", "GaugeM300", "MaxM300"},
    {"M2K_", "lblM2K_", "lblM2K_Max", "GaugeM2K_", "MaxM2K"},
    {"CRHP", "lblCRHP", "lblCRHPMax", "GaugeCRHP", "MaxCRHP"},
    {"HPPE", "lblFSI", "lblFSIMax", "GaugeFSI", "MaxHPPE"},
    {"COOL", "lblCooling", "lblCoolingMax", "GaugeCooling", "MaxCooling"},
    {"PART", "lblParticle", "lblParticleMax", "pbParticle", "MaxParticle"},
};

// A linear search. An unknown code throws, which fails the test that asked.
const LiveScreen& screenOf(std::string_view code)
{
    for (const LiveScreen& screen : kScreens) {
        if (code == screen.code)
            return screen;
    }
    throw std::invalid_argument("no live screen " + std::string(code));
}

// What the value field of one live reply does to its screen, read after an optional earlier
// reply of the same screen. A field shorter than four characters is followed by the report's
// NUL padding.
struct LiveCase {
    const char* code;
    // Paired with the code, this builds the test's name in caseName, so a name may repeat across
    // codes, as DollarHex does.
    const char* name;         // with the code, names the case
    // When set, this reading is applied and accepted before `field`, so the case shows what a
    // later reply keeps or drops.
    std::string_view earlier; // empty: none
    // Read in the screen's own scale, as the table shows. On OIL_, "0025" is tenths: 2.5 bar.
    // "$019", "x019" and "0X1a" are hex 25, 25 and 26, giving 2.5, 2.5 and 2.6. On LOSS the
    // percentage is 100 minus field/25, so "0100" gives 96. On M003 it is field/1000 minus 1, so
    // "0500" gives -0.500.
    std::string_view field;
    // Compared with PollReady after the reply: a malformed field leaves the mark cleared.
    bool applied;             // false: the reply is malformed and changes nothing
    const char* valueText;
    const char* maxText;
    // Only the M003 screen has a minimum label, lblMinM003. For every other screen this is null
    // and not checked.
    const char* minText;      // the -1 to 3 bar screen only
    // The instrument stops at its scale's ends while the label does not. For example, OIL_ "0125"
    // reads 12,5 Bar with the hand at 10.0, and M003 "-500" reads -1,500 Bar with the hand at
    // -1.0.
    double shown;             // where the hand or bar stands
    long double maximum;      // the running maximum
};

// clang-format off
const LiveCase kLiveCases[] = {
    // code  case                           earlier field      ok     value text    max text      min text      shown   maximum
    {"OIL_", "Tenths",                      {},     "0025",    true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "LowerReadingKeepsTheMaximum", "0025", "0020",    true,  " 2,0 Bar",   " 2,5 Max",   nullptr,      2.0,    2.5L},
    {"OIL_", "ShortField",                  {},     "25",      true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "FieldEndsAtNul",              {},     "25\0x"sv, true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "DollarHex",                   {},     "$019",    true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "XHex",                        {},     "x019",    true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "ZeroXHex",                    {},     "0X1a",    true,  " 2,6 Bar",   " 2,6 Max",   nullptr,      2.6,    2.6L},
    {"OIL_", "LeadingBlanks",               {},     "  25",    true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "PlusSign",                    {},     "+025",    true,  " 2,5 Bar",   " 2,5 Max",   nullptr,      2.5,    2.5L},
    {"OIL_", "Negative",                    {},     "-025",    true,  "-2,5 Bar",   " 0,0 Max",   nullptr,      0.0,    0.0L},
    {"OIL_", "BeyondTheScale",              {},     "0125",    true,  "12,5 Bar",   "12,5 Max",   nullptr,      10.0,   12.5L},
    {"OIL_", "TrailingBlank",               "0030", "25 ",     false, " 3,0 Bar",   " 3,0 Max",   nullptr,      3.0,    3.0L},
    {"OIL_", "DecimalComma",                "0030", "12,5",    false, " 3,0 Bar",   " 3,0 Max",   nullptr,      3.0,    3.0L},
    {"OIL_", "EmptyField",                  {},     "",        false, "0.0 Bar",    "0.0 Max",    nullptr,      0.0,    0.0L},
    {"M003", "OneBar",                      {},     "2000",    true,  "1,000 Bar",  "1,000 Max",  "1,000 Min",  1.0,    1.0L},
    {"M003", "BelowZeroSetsTheMinimum",     "2000", "0500",    true,  "-0,500 Bar", "1,000 Max",  "-0,500 Min", -0.5,   1.0L},
    {"M003", "Exponent",                    {},     "1E3",     true,  "0,000 Bar",  "0,000 Max",  "0,000 Min",  0.0,    0.0L},
    {"M003", "BelowTheScale",               {},     "-500",    true,  "-1,500 Bar", "-1,000 Max", "-1,500 Min", -1.0,   -1.0L},
    {"M003", "AboveTheScale",               {},     "4500",    true,  "3,500 Bar",  "3,500 Max",  "3,000 Min",  3.0,    3.5L},
    {"M003", "DecimalPoint",                {},     "0.50",    false, "-0.000 Bar", "-0.000 Max", "-0.000 Min", 0.0,    -1.0L},
    {"LOSS", "SmallLeak",                   {},     "0100",    true,  " 96 %",      " 96 Max",    nullptr,      96.0,   96.0L},
    {"LOSS", "NoLeak",                      {},     "0000",    true,  "100 %",      "100 Max",    nullptr,      100.0,  100.0L},
    {"LOSS", "FullLeak",                    {},     "2500",    true,  "  0 %",      "  0 Max",    nullptr,      0.0,    0.0L},
    {"LOSS", "BeyondAFullLeak",             {},     "3000",    true,  "  0 %",      "  0 Max",    nullptr,      0.0,    0.0L},
    {"LOSS", "DollarHex",                   {},     "$019",    true,  " 99 %",      " 99 Max",    nullptr,      99.0,   99.0L},
    {"VACU", "Whole",                       {},     "0850",    true,  " 850 mbar",  " 850 Max",   nullptr,      850.0,  850.0L},
    {"VACU", "DecimalComma",                {},     "12,5",    true,  "  13 mbar",  "  13 Max",   nullptr,      12.5,   12.5L},
    {"VACU", "Blanks",                      {},     " 85 ",    true,  "  85 mbar",  "  85 Max",   nullptr,      85.0,   85.0L},
    {"VACU", "BeyondTheScale",              {},     "1500",    true,  "1500 mbar",  "1500 Max",   nullptr,      1000.0, 1500.0L},
    {"VACU", "DecimalPoint",                "0850", "12.5",    false, " 850 mbar",  " 850 Max",   nullptr,      850.0,  850.0L},
    {"VACU", "DollarHex",                   {},     "$019",    false, "0 mbar",     "0 Max",      nullptr,      0.0,    0.0L},
    {"FUEL", "Tenths",                      {},     "0045",    true,  " 4,5 Bar",   " 4,5 Max",   nullptr,      4.5,    4.5L},
    {"FUEL", "BeyondTheScale",              {},     "0123",    true,  "12,3 Bar",   "12,3 Max",   nullptr,      10.0,   12.3L},
    {"ADBL", "Tenths",                      {},     "0250",    true,  "25,0 Bar",   "25,0 Max",   nullptr,      25.0,   25.0L},
    {"M300", "Tenths",                      {},     "2999",    true,  "299,9 Bar",  "299,9 Max",  nullptr,      299.9,  299.9L},
    {"M2K_", "Whole",                       {},     "1800",    true,  "1800 Bar",   "1800 Max",   nullptr,      1800.0, 1800.0L},
    {"CRHP", "Whole",                       {},     "0250",    true,  " 250 Bar",   " 250 Max",   nullptr,      250.0,  250.0L},
    {"CRHP", "Negative",                    {},     "-001",    true,  "  -1 Bar",   "   0 Max",   nullptr,      0.0,    0.0L},
    {"HPPE", "Tenths",                      {},     "1234",    true,  "123,4 Bar",  "123,4 Max",  nullptr,      123.4,  123.4L},
    {"COOL", "Tenths",                      {},     "0015",    true,  " 1,5 Bar",   " 1,5 Max",   nullptr,      1.5,    1.5L},
    {"PART", "Whole",                       {},     "0020",    true,  "  20 mbar",  "  20 Max",   nullptr,      20.0,   20.0L},
    {"PART", "DecimalComma",                {},     "2,5",     true,  "   3 mbar",  "   3 Max",   nullptr,      2.5,    2.5L},
    {"PART", "BeyondTheScale",              {},     "0060",    true,  "  60 mbar",  "  60 Max",   nullptr,      50.0,   60.0L},
    {"PART", "DecimalPoint",                {},     "2.5",     false, "0 mbar",     "0 Max",      nullptr,      40.0,   0.0L},
};
// clang-format on

void PrintTo(const LiveCase& c, std::ostream* os)
{
    *os << c.code << " field \"" << std::string(c.field) << '"';
    // An empty `earlier` means no earlier reading. `field` is printed through std::string, so an
    // embedded NUL stays in the output.
    if (!c.earlier.empty())
        *os << " after \"" << std::string(c.earlier) << '"';
}

// Test names allow only letters, digits and underscores, so the code's own underscores are dropped
// and one underscore joins the parts. For example, "OIL_" with TrailingBlank becomes
// "OIL_TrailingBlank_Malformed".
std::string caseName(const ::testing::TestParamInfo<LiveCase>& info)
{
    std::string name = info.param.code;
    std::erase(name, '_');
    return name + "_" + info.param.name + (info.param.applied ? "" : "_Malformed");
}

// The explicit length keeps an embedded NUL, as in "25\0x". A plain const char* overload would
// stop at it.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Where the hand or the bar stands.
double shownValue(const TForm1& form, const char* instrument)
{
    // The gauge is tried first, then the bar. NaN when neither exists makes the double comparison
    // fail as well.
    if (const auto* gauge = form.findChild<instruments::AngularGauge*>(instrument))
        return gauge->displayedValue();
    if (const auto* bar = form.findChild<instruments::SegmentedBar*>(instrument))
        return bar->displayedValue();
    ADD_FAILURE() << "no instrument " << instrument;
    return qQNaN();
}

} // namespace

// A window on the simulated bus with the tester recognised.
class LiveScreens : public Form1Test {
protected:
    // Every live-screen test starts from a window that has seen its first pass and recognised the
    // plugged tester. If recognition fails, the ASSERT stops the test here.
    void SetUp() override
    {
        Form1Test::SetUp();
        createForm();
        waitForFirstPass();
        plugTester();
        ASSERT_TRUE(controller().TesterConnected());
    }

    // The tester's function poll names `code`.
    void switchTo(const QString& code)
    {
        reply(QStringLiteral("KRV52_FUNC|") + code);
        // The function reply must make the controller's active screen this code. Value replies for
        // other codes are ignored, as the next tests check.
        ASSERT_EQ(controller().ActiveScreen(), code);
    }
    void value(const QString& code, const QString& field) { reply(QStringLiteral("KRV52_") + code + '|' + field); }

    // Texts of all the window's labels in findChildren order, compared before and after a reset.
    QStringList labelTexts() const
    {
        QStringList texts;
        for (const QLabel* l : form->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    }
};

class LiveValueTest : public LiveScreens, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveValueTest, FieldReachesInstrumentLabelsAndRunningValue)
{
    const LiveCase& c = GetParam();
    const LiveScreen& screen = screenOf(c.code);
    const QString code = QString::fromLatin1(c.code);
    switchTo(code);
    if (!c.earlier.empty()) {
        value(code, latin1(c.earlier));
        // The earlier reading must be accepted, or the case would not show how `field` follows a
        // real reading.
        ASSERT_TRUE(controller().PollReady());
    }
    // A value-poll tick clears the mark.
    form->Timer2Timer();

    value(code, latin1(c.field));

    // Labels, instrument and running maximum are all checked from this one reply, so a field
    // reaching only some of them fails.
    EXPECT_EQ(label(screen.valueLabel), c.valueText);
    EXPECT_EQ(label(screen.maxLabel), c.maxText);
    if (c.minText) {
        EXPECT_EQ(label("lblMinM003"), c.minText);
    }
    EXPECT_DOUBLE_EQ(shownValue(*form, screen.instrument), c.shown);
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(QString::fromLatin1(screen.running))), double(c.maximum));
    EXPECT_EQ(controller().PollReady(), c.applied);
}

// Each row of kLiveCases becomes one test, named by caseName.
INSTANTIATE_TEST_SUITE_P(EveryCode, LiveValueTest, ::testing::ValuesIn(kLiveCases), caseName);

TEST_F(LiveScreens, ReplyOfAnotherScreenChangesNothing)
{
    switchTo("OIL_");
    value("OIL_", "0025");
    switchTo("FUEL");
    form->Timer2Timer();

    // An OIL_ reading while FUEL is active: nothing on either screen may change.
    value("OIL_", "0080");

    EXPECT_EQ(label("lblOil"), " 2,5 Bar");
    EXPECT_EQ(label("lblOilMax"), " 2,5 Max");
    EXPECT_DOUBLE_EQ(shownValue(*form, "GaugeOil"), 2.5);
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(u"MaxOil")), 2.5);
    // FUEL has had no reading yet, so its label keeps the initial "0.0 Bar".
    EXPECT_EQ(label("lblFuel"), "0.0 Bar");
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(u"MaxFuel")), 0.0);
    // The tick cleared the mark and the ignored reply did not set it again.
    EXPECT_FALSE(controller().PollReady());
    EXPECT_EQ(controller().ActiveScreen(), "FUEL");
}

TEST_F(LiveScreens, LiveReplyWhileASavedScreenIsUpChangesNothing)
{
    switchTo("OIL_");
    value("OIL_", "0025");
    // A saved-oil reply makes SOIL the active screen and hides the live oil group.
    reply("KRV52_SOIL|0040|0050");
    ASSERT_EQ(controller().ActiveScreen(), "SOIL");
    form->Timer2Timer();

    value("OIL_", "0080");

    EXPECT_EQ(label("lblOil"), " 2,5 Bar");
    EXPECT_FALSE(controller().PollReady());
    EXPECT_TRUE(widget("GroupOil")->isHidden());
}

namespace {

// A reset button between two readings: `high` then `low`, the reset, and `low` once more.
struct ResetCase {
    const char* code;
    const char* button;
    const char* high;
    const char* low;
    const char* maxAfterHigh;
    // For example, OIL_ with high "0060" and low "0030" shows " 6,0 Max" before the reset and "
    // 3,0 Max" after the low reading that follows it.
    const char* maxAfterReset; // after the reading that follows the reset
    // What the running maximum becomes on reset: 0 for most screens and -1 for M003, the bottom of
    // its scale.
    long double resetValue;
};

// clang-format off
const ResetCase kResetCases[] = {
    {"OIL_", "btnResetMaxOil",     "0060", "0030", " 6,0 Max",  " 3,0 Max",  0},
    {"M003", "btnResetMaxMinM003", "3000", "1500", "2,000 Max", "0,500 Max", -1},
    {"LOSS", "btnResetMaxLoss",    "0000", "1250", "100 Max",   " 50 Max",   0},
    {"VACU", "btnResetMaxVacuum",  "0800", "0400", " 800 Max",  " 400 Max",  0},
    {"FUEL", "btnResetFuel",       "0060", "0030", " 6,0 Max",  " 3,0 Max",  0},
    {"ADBL", "btnResetAdblue",     "0200", "0100", "20,0 Max",  "10,0 Max",  0},
    {"COOL", "btnResetCooling",    "0020", "0010", " 2,0 Max",  " 1,0 Max",  0},
    {"M300", "btnResetM300",       "2000", "1000", "200,0 Max", "100,0 Max", 0},
    {"M2K_", "btnResetM2K_",       "1500", "0900", "1500 Max",  " 900 Max",  0},
    {"CRHP", "btnResetCRHP",       "1600", "0300", "1600 Max",  " 300 Max",  0},
    {"HPPE", "btnResetFSI",        "1500", "0500", "150,0 Max", "50,0 Max",  0},
    {"PART", "btnResetParticle",   "0030", "0010", "  30 Max",  "  10 Max",  0},
};
// clang-format on

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.button; }

} // namespace

class ResetButtonTest : public LiveScreens, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetButtonTest, ResetShowsOnTheNextReading)
{
    const ResetCase& c = GetParam();
    const LiveScreen& screen = screenOf(c.code);
    const QString code = QString::fromLatin1(c.code);
    switchTo(code);
    // High then low leaves the maximum label at the high reading while the current value is low,
    // so the reset has something to drop.
    value(code, c.high);
    value(code, c.low);
    ASSERT_EQ(label(screen.maxLabel), c.maxAfterHigh);
    QPushButton* reset = button(c.button);
    ASSERT_NE(reset, nullptr);
    // The label texts are captured just before the click, to show that the reset itself repaints
    // no label.
    const QStringList before = labelTexts();

    reset->click();

    EXPECT_DOUBLE_EQ(double(controller().RunningValue(QString::fromLatin1(screen.running))), double(c.resetValue));
    // The reset moves only the running value. The labels change on the next reading.
    EXPECT_EQ(labelTexts(), before) << "a reset changes no label";

    value(code, c.low);
    EXPECT_EQ(label(screen.maxLabel), c.maxAfterReset);
}

// Each case is named by its button's objectName, which is already a valid test name.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ResetButtonTest, ::testing::ValuesIn(kResetCases),
                         [](const auto& p) { return std::string(p.param.button); });

TEST_F(LiveScreens, OilResetKeepsTheGaugeAndItsPeakHand)
{
    switchTo("OIL_");
    for (const char* field : {"0040", "0060", "0050"})
        value("OIL_", field);
    auto* gauge = form->findChild<instruments::AngularGauge*>("GaugeOil");
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->peakHand(), nullptr);
    // The peak hand's value is taken after readings of 4.0, 6.0 and 5.0, before the reset.
    const double peak = gauge->peakHand()->value();

    button("btnResetMaxOil")->click();

    // The current value and the maximum label stay as they were until the next reading.
    EXPECT_EQ(label("lblOil"), " 5,0 Bar");
    EXPECT_EQ(label("lblOilMax"), " 6,0 Max");
    EXPECT_DOUBLE_EQ(gauge->value(), 5.0);
    // The reset leaves the peak hand where it was.
    EXPECT_DOUBLE_EQ(gauge->peakHand()->value(), peak);
    value("OIL_", "0030");
    EXPECT_EQ(label("lblOilMax"), " 3,0 Max");
}

TEST_F(LiveScreens, ManometerResetMakesTheNextReadingMaximumAndMinimum)
{
    switchTo("M003");
    for (const char* field : {"3000", "0500"})
        value("M003", field);
    ASSERT_EQ(label("lblMaxM003"), "2,000 Max");
    ASSERT_EQ(label("lblMinM003"), "-0,500 Min");

    button("btnResetMaxMinM003")->click();
    // The maximum goes to the scale's bottom, -1, and the minimum to its top, 3. Any next reading
    // is then both a new maximum and a new minimum.
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(u"MaxM003")), -1.0);
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(u"MinM003")), 3.0);
    EXPECT_EQ(label("lblMinM003"), "-0,500 Min");

    // "1500" is 0.500 bar. It exceeds -1 and undercuts 3, so all three labels read 0,500.
    value("M003", "1500");
    EXPECT_EQ(label("lblM003"), "0,500 Bar");
    EXPECT_EQ(label("lblMaxM003"), "0,500 Max");
    EXPECT_EQ(label("lblMinM003"), "0,500 Min");
}

TEST_F(LiveScreens, SwitchingAwayAndBackKeepsTheLabelsAndStartsTheMaximumAgain)
{
    switchTo("OIL_");
    value("OIL_", "0060");
    switchTo("FUEL");
    // Coming back to OIL_ zeroes MaxOil while leaving the labels as they were. The next reading,
    // 3.0, becomes the maximum.
    switchTo("OIL_");

    EXPECT_EQ(label("lblOil"), " 6,0 Bar");
    EXPECT_EQ(label("lblOilMax"), " 6,0 Max");
    EXPECT_DOUBLE_EQ(double(controller().RunningValue(u"MaxOil")), 0.0);
    value("OIL_", "0030");
    EXPECT_EQ(label("lblOilMax"), " 3,0 Max");
}

TEST_F(LiveScreens, VacuumGaugeRisesAnticlockwiseFromTheLowerRight)
{
    switchTo("VACU");
    value("VACU", "0850");
    const auto* gauge = form->findChild<instruments::AngularGauge*>("GaugeVacuum");
    ASSERT_NE(gauge, nullptr);
    // On a reversed gauge the value rises anticlockwise, so a high reading puts the tip left of
    // the centre.
    EXPECT_TRUE(gauge->isReversed());
    // 850 of 1000 mbar lies near nine o'clock on a dial whose 0 is at lower right (three
    // o'clock on an unreversed one).
    EXPECT_LT(gauge->handTip().x(), gauge->dialCenter().x());
}
