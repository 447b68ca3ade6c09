/*
 * Holds the constant table of screens, one row per function code that has a screen, and finds a
 * row by its code. Small constexpr helpers build the repeated parts of the rows with designated
 * initializers: live and saved gauges, label sets in tenths or in whole bar, and a saved test's
 * widgets. Each row then names only what differs from the defaults in ScreenTable.h. The arcs and
 * bands are namespace-scope arrays that the rows reach through spans, so those spans stay valid
 * for the whole run. screenRow searches the rows in order and compares the codes as text.
 */
#include "look/ScreenTable.h"

#include <stdexcept>
#include <string>
#include <string_view>

// The rows name only the members they set; the others keep their defaults on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace look {

namespace {

// The named colours that the arc and band sets below share.
constexpr Rgb kGreen{0, 255, 0}, kDarkGreen{0, 100, 0}, kYellow{255, 255, 0}, kRed{255, 0, 0},
    kDarkOrange{255, 140, 0}, kCrimson{220, 20, 60}, kChartreuse{127, 255, 0}, kDodgerBlue{30, 144, 255};

// Red to 250 bar, green to 400, blue to 1000, green above.
constexpr Arc kCommonRailArcs[] = {{0.125, kRed}, {0.075, kGreen}, {0.3, kDodgerBlue}, {0.5, kGreen}};
// The fractions of each arc set add up to 1. On the manometer's scale of -1 to 3, a quarter is one
// unit, so crimson runs from -1 to 0 and chartreuse from 0 to 3.
constexpr Arc kManometerArcs[] = {{0.25, kCrimson}, {0.75, kChartreuse}};
// On the saved AdBlue scale of 0 to 30 these give yellow up to about 4.02 (0.134 × 30), green to 6
// and red to 30.
constexpr Arc kSavedAdblueArcs[] = {{0.134, kYellow}, {0.066, kGreen}, {0.8, kRed}};
// The shares of each set add up to the maximum of the bar that uses them: 10+30+30+30 = 100 for
// leakage, and 15+10+25 = 50 for particles.
constexpr Band kLeakageBands[] = {{kGreen, 10}, {kDarkGreen, 30}, {kYellow, 30}, {kRed, 30}};
constexpr Band kParticleBands[] = {{kGreen, 15}, {kDarkOrange, 10}, {kRed, 25}};

using enum LiveLayout;

// A live screen's gauge on 0 to `maximum` with a peak hand.
constexpr Instrument gauge(const char* name, const char* caption, double maximum, int majorTicks,
                           const char* peakHand, std::span<const Arc> arcs = {})
{
    // The minimum stays 0 and there is no external hand. Arcs default to an empty span, giving a
    // gauge without colour arcs.
    return {.name = name, .caption = caption, .maximum = maximum, .majorTicks = majorTicks, .arcs = arcs,
            .peakHand = peakHand};
}

// A saved screen's gauge on 0 to `maximum` with the hand of the saved maximum.
constexpr Instrument savedGauge(const char* name, const char* caption, double maximum, int majorTicks,
                                const char* peakHand, const char* externalHand, std::span<const Arc> arcs = {})
{
    // A null peakHand is allowed, as in the saved fuel row, and that gauge then has no peak hand.
    // A gauge that needs regularCaption, like the saved FSI one, cannot be built here, so its row
    // is written out in full.
    return {.name = name, .caption = caption, .maximum = maximum, .majorTicks = majorTicks, .arcs = arcs,
            .peakHand = peakHand, .externalHand = externalHand};
}

// The labels of a live screen that reads in tenths of a bar.
constexpr LiveWidgets tenthsOfBar(const char* value, const char* maximum, const char* reset)
{
    // The minimum label and the layout keep their defaults, so these screens use the plain Gauge
    // layout without a minimum label.
    return {.value = {value, "0.0 Bar"}, .maximum = {maximum, "0.0 Max"}, .reset = {reset, "Reset Max"}};
}

// The labels of a live screen that reads in whole bar.
constexpr LiveWidgets wholeBar(const char* value, const char* maximum, const char* reset)
{
    // The same labels with whole numbers; used by the two screens whose gauges run to 2000.
    return {.value = {value, "0 Bar"}, .maximum = {maximum, "0 Max"}, .reset = {reset, "Reset Max"}};
}

// A saved pressure test's request button, labels, chart and buttons.
constexpr SavedWidgets savedTest(Button request, int left, int top, const char* value, const char* maximum,
                                 Chart chart, const char* print, const char* exit, int exitTop = 11)
{
    // Only the high-pressure diesel row passes an exitTop other than the default of 11; it passes
    // 20.
    return {.request = request, .requestLeft = left, .requestTop = top, .value = value, .maximum = maximum,
            .chart = chart, .print = {print, "Print"}, .exit = {exit, "X"}, .exitTop = exitTop};
}

// In the order of the function table.
const ScreenRow kTable[] = {
    {.code = "SADB", .screen = "GroupAdBlueSaved",
     .instrument = savedGauge("GaugeAdblueSaved", "AdBlue pressure", 30, 7, "GaugeAdblueSavedPeak",
                              "GaugeAdblueSavedMax", kSavedAdblueArcs),
     .saved = savedTest({"btnSavedAdblue", "AdBlue"}, 261, 298, "lblAdblueSaved", "lblAdBlueSavedMax",
                        {"Chart2", "Series2", "AdBlue pressure"}, "btnPrintAdblue", "btnExitSavedAdblue"),
     .report = {"RvProject3", "KRV52V1_AdBlue_Report", "RvCustomConnection2", "GraficoAdBlue"}},
    {.code = "SFUE", .screen = "GroupFuelSaved",
     .instrument = savedGauge("GaugeFuelSaved", "Fuel Pressure", 30, 7, nullptr, "GaugeFuelSavedMax"),
     .saved = savedTest({"btnSavedFuel", "Fuel"}, 464, 230, "lblFuelSaved", "lblFuelSavedMax",
                        {"Chart3", "HorizBarSeries1", "Fuel pressure"}, "btnPrintFuel", "btnExitSavedFuel"),
     .report = {"RvProject4", "KRV52V1_Fuel_Report", "RvCustomConnection3", "GraficoFuel"}},
    {.code = "SCOO", .screen = "GroupSavedCooling",
     .instrument = savedGauge("GaugeSavedCooling", "Cooling pressure", 30, 7, "GaugeSavedCoolingPeak",
                              "GaugeSavedCoolingMax"),
     .saved = savedTest({"btnSavedCooling", "Cooling"}, 464, 264, "lblSavedCooling", "lblSavedCoolingMax",
                        {"Chart4", "HorizBarSeries2", "Cooling pressure"}, "btnPrintSavedCooling",
                        "btnExitSavedCooling"),
     .report = {"RvProject5", "KRV52V1_Cooling_Report", "RvCustomConnection4", "GraficoCooling"}},
    {.code = "SOIL", .screen = "GroupSavedOil",
     .instrument = savedGauge("GaugeSavedOil", "Oil pressure", 30, 7, "GaugeSavedOilPeak", "GaugeSavedOilMax"),
     .saved = savedTest({"btnSavedOil", "Oil"}, 261, 264, "lblSavedOil", "lblSavedOilMax",
                        {"Chart5", "HorizBarSeries3", "Oil pressure"}, "btnPrintSavedOil", "btnExitSavedOil"),
     .report = {"RvProject7", "KRV52V1_Oil_Report", "RvCustomConnection5", "GraficoOil"}},
    {.code = "SHPD", .screen = "GroupSavedHP",
     .instrument = savedGauge("GaugeSavedHP", "Common\r\nRail", 2000, 9, "GaugeSavedHPPeak", "GaugeSavedHPMax",
                              kCommonRailArcs),
     .saved = savedTest({"btnSavedHP", "High pressure Diesel"}, 261, 230, "lblSavedHP", "lblSavedHPMax",
                        {"Chart6", "HorizBarSeries4", "Common rail pressure"}, "btnPrintHP", "btnExitSavedHP", 20),
     .report = {"RvProject2", "KRV52V1_HP_Report", "RvCustomConnection6", "GraficoHP"}},
    {.code = "SFSI", .screen = "GroupSavedFsi",
     .instrument = {.name = "GaugeSavedFsi", .caption = "High Pressure\r\nPetrol", .maximum = 300, .majorTicks = 7,
                    .regularCaption = true, .peakHand = "GaugeSavedFsiPeak", .externalHand = "GaugeSavedFsiMax"},
     .saved = savedTest({"btnSavedFSI", "High pressure petrol"}, 261, 196, "lblSavedFsi", "lblSavedFsiMax",
                        {"Chart7", "HorizBarSeries5", "FSI pressure"}, "btnPrintSavedFsi", "btnExitSavedFsi"),
     .report = {"RvProject8", "KRV52V1_FSI_Report", "RvCustomConnection7", "GraficoFSI"}},
    {.code = "COM1", .screen = "GroupCompression",
     .saved = {.request = {"btnSavedCompression", "Compression"}, .requestLeft = 464, .requestTop = 196,
               .chart = {"chart1", "Series1", "Engine compression"}, .print = {"btnPrintCompression", "Print"},
               .exit = {"btnExitCompression", "X"}},
     .report = {"RvProject1", "KRV52V1_Report", "RvCustomConnection1", "PieChart"}},
    {.code = "OIL_", .screen = "GroupOil", .instrument = gauge("GaugeOil", "OIL Pressure", 10, 11, "GaugeOilMaxHand"),
     .live = tenthsOfBar("lblOil", "lblOilMax", "btnResetMaxOil")},
    {.code = "M003", .screen = "GroupM003",
     .instrument = {.name = "GaugeM003", .caption = "Manometer", .minimum = -1, .maximum = 3, .majorTicks = 9,
                    .arcs = kManometerArcs},
     .live = {.layout = GaugeWithMinimum, .value = {"lblM003", "-0.000 Bar"}, .maximum = {"lblMaxM003", "-0.000 Max"},
              .minimum = {"lblMinM003", "-0.000 Min"}, .reset = {"btnResetMaxMinM003", "Reset Max / Min"}}},
    {.code = "LOSS", .screen = "GroupLoss",
     .instrument = {.name = "pbLoss", .maximum = 100, .bands = kLeakageBands, .startValue = 100},
     .live = {.layout = LeakageBar, .value = {"lblLoss", "0 %"}, .maximum = {"lblLossMax", "0% Max"},
              .reset = {"btnResetMaxLoss", "Reset Max"}}},
    {.code = "VACU", .screen = "GroupVacuum",
     .instrument = {.name = "GaugeVacuum", .caption = "Vacuum", .maximum = 1000, .majorTicks = 11, .reversed = true,
                    .peakHand = "GaugeVacuumHandleMax"},
     .live = {.value = {"lblVacuum", "0 mbar"}, .maximum = {"lblVacuumMax", "0 Max"},
              .reset = {"btnResetMaxVacuum", "Reset Max"}}},
    {.code = "FUEL", .screen = "GroupFuel",
     .instrument = gauge("GaugeFuel", "Fuel pressure", 10, 11, "GaugeFuelHandleMax"),
     .live = tenthsOfBar("lblFuel", "lblFuelMax", "btnResetFuel")},
    {.code = "ADBL", .screen = "GroupAdblue",
     .instrument = gauge("GaugeAdblue", "AdBlue pressure", 30, 7, "GaugeAdblueHandleMax"),
     .live = tenthsOfBar("lblAdblue", "lblAdblueMax", "btnResetAdblue")},
    {.code = "COOL", .screen = "GroupCooling",
     .instrument = gauge("GaugeCooling", "Cooling pressure", 30, 7, "GaugeCoolingHandleMax"),
     .live = tenthsOfBar("lblCooling", "lblCoolingMax", "btnResetCooling")},
    {.code = "M300", .screen = "GroupM300", .instrument = gauge("GaugeM300", "Manometer", 300, 7, "GaugeM300HandleMax"),
     .live = tenthsOfBar("lblM300", "lblM300Max", "btnResetM300")},
    {.code = "M2K_", .screen = "GroupM2K_",
     .instrument = gauge("GaugeM2K_", "Manometer", 2000, 9, "GaugeM2K_HandleMax"),
     .live = wholeBar("lblM2K_", "lblM2K_Max", "btnResetM2K_")},
    {.code = "CRHP", .screen = "GroupCRHP",
     .instrument = gauge("GaugeCRHP", "High pressure\r\nDiesel", 2000, 9, "GaugeCRHPHandleMax", kCommonRailArcs),
     .live = wholeBar("lblCRHP", "lblCRHPMax", "btnResetCRHP")},
    {.code = "HPPE", .screen = "GroupFSI",
     .instrument = gauge("GaugeFSI", "High Pressure\r\nPetrol", 300, 7, "ILGaugeMinMaxHandElement2"),
     .live = tenthsOfBar("lblFSI", "lblFSIMax", "btnResetFSI")},
    {.code = "PART", .screen = "GroupParticle",
     .instrument = {.name = "pbParticle", .maximum = 50, .bands = kParticleBands, .discreteBands = true,
                    .startValue = 40, .scaleLabels = "lblParticle", .scaleStep = 10},
     .live = {.layout = ParticleBar, .value = {"lblParticle", "0 mbar"}, .maximum = {"lblParticleMax", "0 Max"},
              .reset = {"btnResetParticle", "Reset Max"}}},
};

} // namespace

// In the table, a saved row leaves live at its defaults, a live row leaves saved and report at
// theirs, and the compression row leaves instrument at its defaults, with a null name.
std::span<const ScreenRow> screenTable()
{
    return kTable;
}

// A linear search in table order; with one row per code, the first match is the only one. For
// example, a function row with code "COM1" gets the compression row.
const ScreenRow& screenRow(const tester::FunctionRow& row)
{
    for (const ScreenRow& screen : kTable) {
        // Wrapping screen.code in a string_view makes == compare the characters rather than the
        // pointers.
        if (std::string_view(screen.code) == row.code)
            return screen;
    }
    // Reached only when no row matched; the message carries the code that was asked for.
    throw std::out_of_range(std::string("no screen for the function code ") + row.code);
}

} // namespace look
