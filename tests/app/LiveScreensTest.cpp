// The twelve live screens: live-value replies, running maxima and minimum, reset buttons.
#include "Form1Fixture.h"

#include "AngularGauge.h"
#include "SegmentedBar.h"

#include <QLabel>
#include <QPushButton>

#include <string_view>

using namespace std::string_view_literals;

namespace {

// What the value field of one live reply does to its screen, read after an optional earlier
// reply of the same screen. A field shorter than four characters is followed by the report's
// NUL padding.
struct LiveCase {
    const char* code;
    std::string_view earlier; // empty: none
    std::string_view field;
    bool applied;             // false: the reply is malformed and changes nothing
    const char* valueLabel;
    const char* valueText;
    const char* maxLabel;
    const char* maxText;
    const char* minText;      // the -1 to 3 bar screen only
    const char* instrument;
    double shown;             // where the hand or bar stands
    long double TForm1::*running;
    long double maximum;
};

// clang-format off
const LiveCase kLiveCases[] = {
    // code  earlier   field        ok     value label    value text    max label        max text    min text      instrument     shown  running             max
    {"OIL_", {},       "0025",      true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", "0025",   "0020",      true,  "lblOil",      " 2,0 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.0,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "25",        true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "25\0x"sv,   true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "$019",      true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "x019",      true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "0X1a",      true,  "lblOil",      " 2,6 Bar",   "lblOilMax",     " 2,6 Max", nullptr,      "GaugeOil",    2.6,   &TForm1::MaxOil,     2.6L},
    {"OIL_", {},       "  25",      true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "+025",      true,  "lblOil",      " 2,5 Bar",   "lblOilMax",     " 2,5 Max", nullptr,      "GaugeOil",    2.5,   &TForm1::MaxOil,     2.5L},
    {"OIL_", {},       "-025",      true,  "lblOil",      "-2,5 Bar",   "lblOilMax",     " 0,0 Max", nullptr,      "GaugeOil",    0.0,   &TForm1::MaxOil,     0.0L},
    {"OIL_", {},       "0125",      true,  "lblOil",      "12,5 Bar",   "lblOilMax",     "12,5 Max", nullptr,      "GaugeOil",    10.0,  &TForm1::MaxOil,     12.5L},
    {"OIL_", "0030",   "25 ",       false, "lblOil",      " 3,0 Bar",   "lblOilMax",     " 3,0 Max", nullptr,      "GaugeOil",    3.0,   &TForm1::MaxOil,     3.0L},
    {"OIL_", "0030",   "12,5",      false, "lblOil",      " 3,0 Bar",   "lblOilMax",     " 3,0 Max", nullptr,      "GaugeOil",    3.0,   &TForm1::MaxOil,     3.0L},
    {"OIL_", {},       "",          false, "lblOil",      "0.0 Bar",    "lblOilMax",     "0.0 Max",  nullptr,      "GaugeOil",    0.0,   &TForm1::MaxOil,     0.0L},
    {"M003", {},       "2000",      true,  "lblM003",     "1,000 Bar",  "lblMaxM003",    "1,000 Max", "1,000 Min", "GaugeM003",   1.0,   &TForm1::MaxM003,    1.0L},
    {"M003", "2000",   "0500",      true,  "lblM003",     "-0,500 Bar", "lblMaxM003",    "1,000 Max", "-0,500 Min", "GaugeM003",  -0.5,  &TForm1::MaxM003,    1.0L},
    {"M003", {},       "1E3",       true,  "lblM003",     "0,000 Bar",  "lblMaxM003",    "0,000 Max", "0,000 Min", "GaugeM003",   0.0,   &TForm1::MaxM003,    0.0L},
    {"M003", {},       "-500",      true,  "lblM003",     "-1,500 Bar", "lblMaxM003",    "-1,000 Max", "-1,500 Min", "GaugeM003", -1.0,  &TForm1::MaxM003,    -1.0L},
    {"M003", {},       "4500",      true,  "lblM003",     "3,500 Bar",  "lblMaxM003",    "3,500 Max", "3,000 Min", "GaugeM003",   3.0,   &TForm1::MaxM003,    3.5L},
    {"M003", {},       "0.50",      false, "lblM003",     "-0.000 Bar", "lblMaxM003",    "-0.000 Max", "-0.000 Min", "GaugeM003", 0.0,  &TForm1::MaxM003,    -1.0L},
    {"LOSS", {},       "0100",      true,  "lblLoss",     " 96 %",      "lblLossMax",    " 96 Max",  nullptr,      "pbLoss",      96.0,  &TForm1::MaxLoss,    96.0L},
    {"LOSS", {},       "0000",      true,  "lblLoss",     "100 %",      "lblLossMax",    "100 Max",  nullptr,      "pbLoss",      100.0, &TForm1::MaxLoss,    100.0L},
    {"LOSS", {},       "2500",      true,  "lblLoss",     "  0 %",      "lblLossMax",    "  0 Max",  nullptr,      "pbLoss",      0.0,   &TForm1::MaxLoss,    0.0L},
    {"LOSS", {},       "3000",      true,  "lblLoss",     "  0 %",      "lblLossMax",    "  0 Max",  nullptr,      "pbLoss",      0.0,   &TForm1::MaxLoss,    0.0L},
    {"LOSS", {},       "$019",      true,  "lblLoss",     " 99 %",      "lblLossMax",    " 99 Max",  nullptr,      "pbLoss",      99.0,  &TForm1::MaxLoss,    99.0L},
    {"VACU", {},       "0850",      true,  "lblVacuum",   " 850 mbar",  "lblVacuumMax",  " 850 Max", nullptr,      "GaugeVacuum", 850.0, &TForm1::MaxVacuum,  850.0L},
    {"VACU", {},       "12,5",      true,  "lblVacuum",   "  13 mbar",  "lblVacuumMax",  "  13 Max", nullptr,      "GaugeVacuum", 12.5,  &TForm1::MaxVacuum,  12.5L},
    {"VACU", {},       " 85 ",      true,  "lblVacuum",   "  85 mbar",  "lblVacuumMax",  "  85 Max", nullptr,      "GaugeVacuum", 85.0,  &TForm1::MaxVacuum,  85.0L},
    {"VACU", {},       "1500",      true,  "lblVacuum",   "1500 mbar",  "lblVacuumMax",  "1500 Max", nullptr,      "GaugeVacuum", 1000.0, &TForm1::MaxVacuum, 1500.0L},
    {"VACU", "0850",   "12.5",      false, "lblVacuum",   " 850 mbar",  "lblVacuumMax",  " 850 Max", nullptr,      "GaugeVacuum", 850.0, &TForm1::MaxVacuum,  850.0L},
    {"VACU", {},       "$019",      false, "lblVacuum",   "0 mbar",     "lblVacuumMax",  "0 Max",    nullptr,      "GaugeVacuum", 0.0,   &TForm1::MaxVacuum,  0.0L},
    {"FUEL", {},       "0045",      true,  "lblFuel",     " 4,5 Bar",   "lblFuelMax",    " 4,5 Max", nullptr,      "GaugeFuel",   4.5,   &TForm1::MaxFuel,    4.5L},
    {"FUEL", {},       "0123",      true,  "lblFuel",     "12,3 Bar",   "lblFuelMax",    "12,3 Max", nullptr,      "GaugeFuel",   10.0,  &TForm1::MaxFuel,    12.3L},
    {"ADBL", {},       "0250",      true,  "lblAdblue",   "25,0 Bar",   "lblAdblueMax",  "25,0 Max", nullptr,      "GaugeAdblue", 25.0,  &TForm1::MaxAdblue,  25.0L},
    {"M300", {},       "2999",      true,  "lblM300",     "299,9 Bar",  "lblM300Max",    "299,9 Max", nullptr,     "GaugeM300",   299.9, &TForm1::MaxM300,    299.9L},
    {"M2K_", {},       "1800",      true,  "lblM2K_",     "1800 Bar",   "lblM2K_Max",    "1800 Max", nullptr,      "GaugeM2K_",   1800.0, &TForm1::MaxM2K,    1800.0L},
    {"CRHP", {},       "0250",      true,  "lblCRHP",     " 250 Bar",   "lblCRHPMax",    " 250 Max", nullptr,      "GaugeCRHP",   250.0, &TForm1::MaxCRHP,    250.0L},
    {"CRHP", {},       "-001",      true,  "lblCRHP",     "  -1 Bar",   "lblCRHPMax",    "   0 Max", nullptr,      "GaugeCRHP",   0.0,   &TForm1::MaxCRHP,    0.0L},
    {"HPPE", {},       "1234",      true,  "lblFSI",      "123,4 Bar",  "lblFSIMax",     "123,4 Max", nullptr,     "GaugeFSI",    123.4, &TForm1::MaxHPPE,    123.4L},
    {"COOL", {},       "0015",      true,  "lblCooling",  " 1,5 Bar",   "lblCoolingMax", " 1,5 Max", nullptr,      "GaugeCooling", 1.5,  &TForm1::MaxCooling, 1.5L},
    {"PART", {},       "0020",      true,  "lblParticle", "  20 mbar",  "lblParticleMax", "  20 Max", nullptr,     "pbParticle",  20.0,  &TForm1::MaxParticle, 20.0L},
    {"PART", {},       "2,5",       true,  "lblParticle", "   3 mbar",  "lblParticleMax", "   3 Max", nullptr,     "pbParticle",  2.5,   &TForm1::MaxParticle, 2.5L},
    {"PART", {},       "0060",      true,  "lblParticle", "  60 mbar",  "lblParticleMax", "  60 Max", nullptr,     "pbParticle",  50.0,  &TForm1::MaxParticle, 60.0L},
    {"PART", {},       "2.5",       false, "lblParticle", "0 mbar",     "lblParticleMax", "0 Max",   nullptr,      "pbParticle",  40.0,  &TForm1::MaxParticle, 0.0L},
};
// clang-format on

std::string caseName(const ::testing::TestParamInfo<LiveCase>& info)
{
    std::string name = info.param.code;
    std::erase(name, '_');
    return name + "_" + std::to_string(info.index) + (info.param.applied ? "" : "_Malformed");
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Where the hand or the bar stands.
double shownValue(const TForm1& form, const char* instrument)
{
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
    void SetUp() override
    {
        Form1Test::SetUp();
        createForm();
        waitForFirstPass();
        plugTester();
        ASSERT_TRUE(form->TesterConnected);
    }

    // The tester's function poll names `code`.
    void switchTo(const QString& code)
    {
        reply(QStringLiteral("KRV52_FUNC|") + code);
        ASSERT_EQ(form->ActiveScreen, code);
    }
    void value(const QString& code, const QString& field) { reply(QStringLiteral("KRV52_") + code + '|' + field); }

    QString label(const char* name) const
    {
        const auto* widget = form->findChild<QLabel*>(name);
        return widget ? widget->text() : QStringLiteral("<no label %1>").arg(name);
    }
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }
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
    const QString code = QString::fromLatin1(c.code);
    switchTo(code);
    if (!c.earlier.empty()) {
        value(code, latin1(c.earlier));
        ASSERT_TRUE(form->PollReady);
    }
    form->PollReady = false;

    value(code, latin1(c.field));

    EXPECT_EQ(label(c.valueLabel), c.valueText);
    EXPECT_EQ(label(c.maxLabel), c.maxText);
    if (c.minText)
        EXPECT_EQ(label("lblMinM003"), c.minText);
    EXPECT_DOUBLE_EQ(shownValue(*form, c.instrument), c.shown);
    EXPECT_DOUBLE_EQ(double(form.get()->*c.running), double(c.maximum));
    EXPECT_EQ(form->PollReady, c.applied);
}

INSTANTIATE_TEST_SUITE_P(EveryCode, LiveValueTest, ::testing::ValuesIn(kLiveCases), caseName);

TEST_F(LiveScreens, ReplyOfAnotherScreenChangesNothing)
{
    switchTo("OIL_");
    value("OIL_", "0025");
    switchTo("FUEL");
    form->PollReady = false;

    value("OIL_", "0080");

    EXPECT_EQ(label("lblOil"), " 2,5 Bar");
    EXPECT_EQ(label("lblOilMax"), " 2,5 Max");
    EXPECT_DOUBLE_EQ(shownValue(*form, "GaugeOil"), 2.5);
    EXPECT_DOUBLE_EQ(double(form->MaxOil), 2.5);
    EXPECT_EQ(label("lblFuel"), "0.0 Bar");
    EXPECT_DOUBLE_EQ(double(form->MaxFuel), 0.0);
    EXPECT_FALSE(form->PollReady);
    EXPECT_EQ(form->ActiveScreen, "FUEL");
}

TEST_F(LiveScreens, LiveReplyWhileASavedScreenIsUpChangesNothing)
{
    switchTo("OIL_");
    value("OIL_", "0025");
    reply("KRV52_SOIL|0040|0050");
    ASSERT_EQ(form->ActiveScreen, "SOIL");
    form->PollReady = false;

    value("OIL_", "0080");

    EXPECT_EQ(label("lblOil"), " 2,5 Bar");
    EXPECT_FALSE(form->PollReady);
    EXPECT_TRUE(form->GroupOil->isHidden());
}

namespace {

// A reset button between two readings: `high` then `low`, the reset, and `low` once more.
struct ResetCase {
    const char* code;
    const char* button;
    const char* high;
    const char* low;
    const char* maxLabel;
    const char* maxAfterHigh;
    const char* maxAfterReset; // after the reading that follows the reset
    long double TForm1::*running;
    long double resetValue;
};

// clang-format off
const ResetCase kResetCases[] = {
    {"OIL_", "btnResetMaxOil",     "0060", "0030", "lblOilMax",      " 6,0 Max",  " 3,0 Max",  &TForm1::MaxOil,      0},
    {"M003", "btnResetMaxMinM003", "3000", "1500", "lblMaxM003",     "2,000 Max", "0,500 Max", &TForm1::MaxM003,     -1},
    {"LOSS", "btnResetMaxLoss",    "0000", "1250", "lblLossMax",     "100 Max",   " 50 Max",   &TForm1::MaxLoss,     0},
    {"VACU", "btnResetMaxVacuum",  "0800", "0400", "lblVacuumMax",   " 800 Max",  " 400 Max",  &TForm1::MaxVacuum,   0},
    {"FUEL", "btnResetFuel",       "0060", "0030", "lblFuelMax",     " 6,0 Max",  " 3,0 Max",  &TForm1::MaxFuel,     0},
    {"ADBL", "btnResetAdblue",     "0200", "0100", "lblAdblueMax",   "20,0 Max",  "10,0 Max",  &TForm1::MaxAdblue,   0},
    {"COOL", "btnResetCooling",    "0020", "0010", "lblCoolingMax",  " 2,0 Max",  " 1,0 Max",  &TForm1::MaxCooling,  0},
    {"M300", "btnResetM300",       "2000", "1000", "lblM300Max",     "200,0 Max", "100,0 Max", &TForm1::MaxM300,     0},
    {"M2K_", "btnResetM2K_",       "1500", "0900", "lblM2K_Max",     "1500 Max",  " 900 Max",  &TForm1::MaxM2K,      0},
    {"CRHP", "btnResetCRHP",       "1600", "0300", "lblCRHPMax",     "1600 Max",  " 300 Max",  &TForm1::MaxCRHP,     0},
    {"HPPE", "btnResetFSI",        "1500", "0500", "lblFSIMax",      "150,0 Max", "50,0 Max",  &TForm1::MaxHPPE,     0},
    {"PART", "btnResetParticle",   "0030", "0010", "lblParticleMax", "  30 Max",  "  10 Max",  &TForm1::MaxParticle, 0},
};
// clang-format on

} // namespace

class ResetButtonTest : public LiveScreens, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetButtonTest, ResetShowsOnTheNextReading)
{
    const ResetCase& c = GetParam();
    const QString code = QString::fromLatin1(c.code);
    switchTo(code);
    value(code, c.high);
    value(code, c.low);
    ASSERT_EQ(label(c.maxLabel), c.maxAfterHigh);
    QPushButton* reset = button(c.button);
    ASSERT_NE(reset, nullptr);
    const QStringList before = labelTexts();

    reset->click();

    EXPECT_DOUBLE_EQ(double(form.get()->*c.running), double(c.resetValue));
    EXPECT_EQ(labelTexts(), before) << "a reset changes no label";

    value(code, c.low);
    EXPECT_EQ(label(c.maxLabel), c.maxAfterReset);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ResetButtonTest, ::testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(LiveScreens, OilResetKeepsTheGaugeAndItsPeakHand)
{
    switchTo("OIL_");
    for (const char* field : {"0040", "0060", "0050"})
        value("OIL_", field);
    auto* gauge = form->findChild<instruments::AngularGauge*>("GaugeOil");
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->peakHand(), nullptr);
    const double peak = gauge->peakHand()->value();

    button("btnResetMaxOil")->click();

    EXPECT_EQ(label("lblOil"), " 5,0 Bar");
    EXPECT_EQ(label("lblOilMax"), " 6,0 Max");
    EXPECT_DOUBLE_EQ(gauge->value(), 5.0);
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
    EXPECT_DOUBLE_EQ(double(form->MaxM003), -1.0);
    EXPECT_DOUBLE_EQ(double(form->MinM003), 3.0);
    EXPECT_EQ(label("lblMinM003"), "-0,500 Min");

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
    switchTo("OIL_");

    EXPECT_EQ(label("lblOil"), " 6,0 Bar");
    EXPECT_EQ(label("lblOilMax"), " 6,0 Max");
    EXPECT_DOUBLE_EQ(double(form->MaxOil), 0.0);
    value("OIL_", "0030");
    EXPECT_EQ(label("lblOilMax"), " 3,0 Max");
}
