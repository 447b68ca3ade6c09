// The screen switch and HideGroups.
#include "Form1Fixture.h"

#include "PixelCompare.h"
#include "ui/GradientGroupBox.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// A screen code, the group expected visible after switching to it, and the log line the switch
// must write last.
struct SwitchCase {
    const char* code;
    const char* screen; // nullptr: no screen
    const char* logText;
};

// Covers every saved and live code plus MENU and SELS, which show no group.
const SwitchCase kCases[] = {
    {"SADB", "GroupAdBlueSaved", "Activando pantalla AdBlue..."},
    {"SFUE", "GroupFuelSaved", "Activando pantalla Fuel...!"},
    {"SCOO", "GroupSavedCooling", "Activando pantalla Cooling...!"},
    {"SOIL", "GroupSavedOil", "Activando pantalla Saved Oil...!"},
    {"SHPD", "GroupSavedHP", "Activando pantalla Saved Common Rail...!"},
    {"SFSI", "GroupSavedFsi", "Activando pantalla Saved FSI...!"},
    {"COM1", "GroupCompression", "Activando pantalla compresimetro..."},
    {"OIL_", "GroupOil", "Activando pantalla aceite..."},
    {"M003", "GroupM003", "Activando pantalla Manometro -1 a 3 Bar..."},
    {"LOSS", "GroupLoss", "Activando pantalla fugas cilindros..."},
    {"VACU", "GroupVacuum", "Activando pantalla vacuometro..."},
    {"FUEL", "GroupFuel", "Activando pantalla presión gasolina..."},
    {"ADBL", "GroupAdblue", "Activando pantalla presión AdBlue..."},
    {"COOL", "GroupCooling", "Activando pantalla presión Cooling..."},
    {"M300", "GroupM300", "Activando pantalla manometro 300 Bar..."},
    {"M2K_", "GroupM2K_", "Activando pantalla manometro 2000 Bar..."},
    {"CRHP", "GroupCRHP", "Activando pantalla Alta presión common rail..."},
    {"HPPE", "GroupFSI", "Activando pantalla FSI..."},
    {"PART", "GroupParticle", "Activando pantalla presión filtro particulas..."},
    {"MENU", nullptr, "Activando pantalla menú..."},
    {"SELS", nullptr, "Activando pantalla selección sensor..."},
};

} // namespace

class ScreenSwitchTest : public Form1Test, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ScreenSwitchTest, ShowsOnlyTheScreenOfTheCode)
{
    const SwitchCase& c = GetParam();
    // No tester is plugged here: ActivarPantalla is called directly, not through replies.
    createForm();
    // Start from another screen with the saved-test buttons up.
    form->ActivarPantalla(QString::fromLatin1(std::string_view(c.code) == "OIL_" ? "FUEL" : "OIL_"));
    // Shows every saved-test button, so the check below can tell which ones the switch leaves up.
    for (const char* name : kSavedTestButtons)
        button(name)->show();
    // A value-poll tick clears the mark.
    form->Timer2Timer();
    // The tick must have cleared the mark, so the PollReady after the switch proves the switch set
    // it.
    ASSERT_FALSE(controller().PollReady());

    form->ActivarPantalla(QString::fromLatin1(c.code));
    EXPECT_EQ(controller().ActiveScreen(), c.code);
    EXPECT_TRUE(controller().PollReady());
    EXPECT_EQ(form->logLines().last(), QString::fromUtf8(c.logText));
    EXPECT_EQ(visibleScreens(), c.screen ? QStringList{c.screen} : QStringList{});
    // Only MENU leaves the saved-test buttons up, seven of them; every other code hides them all.
    EXPECT_EQ(visibleSavedButtons(), std::string_view(c.code) == "MENU" ? 7 : 0);
}

INSTANTIATE_TEST_SUITE_P(AllCodes, ScreenSwitchTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.code); });

// Switching to the active code FUEL, an unknown "OFF" or lowercase "fuel" is expected to hide the
// saved buttons and mark the poll. It leaves the screen, the log and the running maximum as they
// were.
TEST_F(Form1Test, SwitchToTheActiveOrAnUnknownCodeOnlyHidesButtonsAndMarksThePoll)
{
    createForm();
    waitForFirstPass();
    plugTester();
    form->ActivarPantalla("FUEL");
    reply("KRV52_FUEL|0050");
    // "0050" gives 5, and the last check expects it still 5 after the three switches.
    ASSERT_EQ(controller().RunningValue(u"MaxFuel"), 5);
    for (const char* code : {"FUEL", "OFF", "fuel"}) {
        SCOPED_TRACE(code);
        button("btnSavedOil")->show();
        // A value-poll tick clears the mark.
        form->Timer2Timer();
        ASSERT_FALSE(controller().PollReady());
        // The log count before the switch, to show it adds no line.
        const qsizetype lines = form->logLines().size();
        form->ActivarPantalla(QString::fromLatin1(code));
        EXPECT_TRUE(controller().PollReady());
        EXPECT_EQ(controller().ActiveScreen(), "FUEL");
        EXPECT_EQ(visibleScreens(), QStringList{"GroupFuel"});
        EXPECT_TRUE(widget("btnSavedOil")->isHidden());
        EXPECT_EQ(form->logLines().size(), lines);
    }
    EXPECT_EQ(controller().RunningValue(u"MaxFuel"), 5);
}

// A switch resets the running values of the screen switched to and leaves other screens' values
// alone.
TEST_F(Form1Test, SwitchStartsTheRunningValuesOfItsScreenAfresh)
{
    createForm();
    waitForFirstPass();
    plugTester();
    for (const char* reading : {"FUNC|OIL_", "OIL_|0060", "FUNC|FUEL", "FUEL|0070", "FUNC|M003", "M003|3000",
                                "M003|0500"})
        reply(QStringLiteral("KRV52_") + QString::fromLatin1(reading));
    ASSERT_EQ(controller().RunningValue(u"MaxOil"), 6);
    ASSERT_EQ(controller().RunningValue(u"MaxM003"), 2);
    // The asserted values come from the M003 readings 3000 and 0500 above.
    ASSERT_EQ(controller().RunningValue(u"MinM003"), -0.5L);
    form->ActivarPantalla("OIL_");
    // Switching to OIL_, even from M003, resets MaxOil to 0 while MaxFuel keeps its 7.
    EXPECT_EQ(controller().RunningValue(u"MaxOil"), 0);
    EXPECT_EQ(controller().RunningValue(u"MaxFuel"), 7) << "other screens keep theirs";
    form->ActivarPantalla("M003");
    // M003's maximum starts at -1 and its minimum at 3, the opposite ends of the -1 to 3 Bar range
    // in its switch log text.
    EXPECT_EQ(controller().RunningValue(u"MaxM003"), -1);
    EXPECT_EQ(controller().RunningValue(u"MinM003"), 3);
}

// From a saved screen, the live code of the same sensor switches back to its live group.
TEST_F(Form1Test, SavedScreenThenTheLiveFunctionSwitchesBack)
{
    createForm();
    form->ActivarPantalla("SADB");
    EXPECT_EQ(controller().ActiveScreen(), "SADB");
    form->ActivarPantalla("ADBL");
    EXPECT_EQ(visibleScreens(), QStringList{"GroupAdblue"});
}

// HideGroups hides the screen groups only: the active code and the saved-test buttons stay as they
// were.
TEST_F(Form1Test, HideGroupsHidesEveryScreenAndNothingElse)
{
    createForm();
    form->ActivarPantalla("COM1");
    button("btnSavedFuel")->show();
    form->HideGroups();
    EXPECT_TRUE(visibleScreens().isEmpty());
    EXPECT_EQ(controller().ActiveScreen(), "COM1");
    EXPECT_FALSE(widget("btnSavedFuel")->isHidden());
}

// The screens cover the display of the tester picture: while one is up, the glass around it
// shows none of what the lit display draws (its battery, its splash), only the plain strip.
class ScreenFrameTest : public Form1Test, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenFrameTest, NothingOfTheLitDisplayShowsBesideOrBelowAScreen)
{
    // The parameter picks the form: true builds the Velko form, false the own one.
    if (GetParam())
        createVelkoForm();
    else
        createForm();
    plugTester();
    // The plugged tester shows the lit picture, whose display drawing must stay hidden behind each
    // screen.
    ASSERT_TRUE(widget("imgTester")->property("pictureName").toString().endsWith("_ON"));
    // The glass runs from top to bottom in a gentle gradient: neighbouring rows differ by a
    // level or two, a line or the edge of a strip by far more.
    constexpr int kGradientStep = 4;
    // MENU and SELS show no group, so there is no frame to check.
    for (const SwitchCase& c : kCases) {
        if (!c.screen)
            continue;
        form->ActivarPantalla(QString::fromLatin1(c.code));
        const QRect screen = form->findChild<QWidget*>(QString::fromLatin1(c.screen))->geometry();
        // Grabbed after each switch, so the pixels reflect the current screen.
        const QImage client = form->centralWidget()->grab().toImage();
        // The glass below the screen, up to the connection symbol: one colour a row.
        for (int y = screen.bottom() + 1; y <= screen.bottom() + 8; ++y) {
            // From two pixels left of the screen up to imgUsb, every pixel in each of the eight
            // rows below must equal that row's first pixel.
            for (int x = screen.left() - 2; x < widget("imgUsb")->x(); ++x) {
                ASSERT_EQ(client.pixel(x, y), client.pixel(screen.left() - 2, y))
                    << c.screen << ": the picture shows at x " << x << ", y " << y;
            }
        }
        // The glass beside the screen, on either side: the gradient and nothing else.
        for (const int x : {screen.left() - 2, screen.right() + 2}) {
            // On each side, from eight rows below the top to eight below the bottom, each pixel
            // may differ from the one above by at most kGradientStep.
            for (int y = screen.top() + 8; y <= screen.bottom() + 8; ++y) {
                ASSERT_LE(pixels::channelDifference(client.pixel(x, y), client.pixel(x, y - 1)), kGradientStep)
                    << c.screen << ": the picture shows at x " << x << ", y " << y;
            }
        }
    }
}

// Names the two instances "Own" and "Velko" after the form each builds.
INSTANTIATE_TEST_SUITE_P(Editions, ScreenFrameTest, ::testing::Values(false, true),
                         [](const auto& edition) { return edition.param ? "Velko" : "Own"; });
