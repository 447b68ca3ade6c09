#include "FunctionTable.h"

#include <stdexcept>

// The rows name only the members they set; the others keep their defaults on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace tester {

namespace {

constexpr Rgb kGreen{0, 255, 0}, kDarkGreen{0, 100, 0}, kYellow{255, 255, 0}, kRed{255, 0, 0},
    kDarkOrange{255, 140, 0}, kCrimson{220, 20, 60}, kChartreuse{127, 255, 0}, kDodgerBlue{30, 144, 255};

// Red to 250 bar, green to 400, blue to 1000, green above.
constexpr Arc kCommonRailArcs[] = {{0.125, kRed}, {0.075, kGreen}, {0.3, kDodgerBlue}, {0.5, kGreen}};
constexpr Arc kManometerArcs[] = {{0.25, kCrimson}, {0.75, kChartreuse}};
constexpr Arc kSavedAdblueArcs[] = {{0.134, kYellow}, {0.066, kGreen}, {0.8, kRed}};
constexpr Band kLeakageBands[] = {{kGreen, 10}, {kDarkGreen, 30}, {kYellow, 30}, {kRed, 30}};
constexpr Band kParticleBands[] = {{kGreen, 15}, {kDarkOrange, 10}, {kRed, 25}};

using enum ScreenKind;
using enum FieldType;
using enum Scaling;
using enum LiveLayout;

// A live screen's gauge on 0 to `maximum` with a peak hand.
constexpr Instrument gauge(const char* name, const char* caption, double maximum, int majorTicks,
                           const char* peakHand, std::span<const Arc> arcs = {})
{
    return {.name = name, .caption = caption, .maximum = maximum, .majorTicks = majorTicks, .arcs = arcs,
            .peakHand = peakHand};
}

// A saved screen's gauge on 0 to `maximum` with the hand of the saved maximum.
constexpr Instrument savedGauge(const char* name, const char* caption, double maximum, int majorTicks,
                                const char* peakHand, const char* externalHand, std::span<const Arc> arcs = {})
{
    return {.name = name, .caption = caption, .maximum = maximum, .majorTicks = majorTicks, .arcs = arcs,
            .peakHand = peakHand, .externalHand = externalHand};
}

// The labels of a live screen that reads in tenths of a bar.
constexpr LiveScreen tenthsOfBar(const char* value, const char* maximum, const char* highest, Button reset)
{
    return {.field = Integer, .scaling = Tenths, .value = {value, "0.0 Bar", "%4.1f Bar"},
            .maximum = {maximum, "0.0 Max", "%4.1f Max"}, .highest = {highest, 0}, .reset = reset};
}

// The labels of a live screen that reads in whole bar.
constexpr LiveScreen wholeBar(const char* value, const char* maximum, const char* highest, Button reset)
{
    return {.field = Integer, .scaling = Whole, .value = {value, "0 Bar", "%4.0f Bar"},
            .maximum = {maximum, "0 Max", "%4.0f Max"}, .highest = {highest, 0}, .reset = reset};
}

constexpr Button resetMax(const char* name)
{
    return {name, "Reset Max"};
}

// A saved pressure test: value and maximum in tenths of a bar, or in whole bar.
constexpr SavedScreen savedTest(Button request, int left, int top, const char* requestLog, bool whole,
                                const char* value, const char* maximum, Chart chart, Button print, Button exit,
                                int exitTop = 11)
{
    return {.request = request, .requestLeft = left, .requestTop = top, .requestLog = requestLog,
            .scaling = whole ? Whole : Tenths, .value = {value, "", whole ? "%4.0f Bar" : "%4.1f Bar"},
            .maximum = {maximum, "", whole ? "%4.0f Max" : "%4.1f Max"},
            .reportFormat = whole ? "%4.0f Bar" : "%4.1n Bar", .chart = chart, .print = print, .exit = exit,
            .exitTop = exitTop};
}

constexpr Report report(const char* project, const char* design, const char* connection, const char* graphicField)
{
    return {project, design, connection, graphicField};
}

// In the order the screen switch tests them.
const FunctionRow kTable[] = {
    {.code = "SADB", .kind = Saved, .screen = "GroupAdBlueSaved", .switchLog = "Activando pantalla AdBlue...",
     .instrument = savedGauge("GaugeAdblueSaved", "AdBlue pressure", 30, 7, "GaugeAdblueSavedPeak",
                              "GaugeAdblueSavedMax", kSavedAdblueArcs),
     .saved = savedTest({"btnSavedAdblue", "AdBlue"}, 261, 298, "Requesting AdBlue data...",
                        false, "lblAdblueSaved", "lblAdBlueSavedMax", {"Chart2", "Series2", "AdBlue pressure"},
                        {"btnPrintAdblue", "Print"},
                        {"btnExitSavedAdblue", "X"}),
     .report = report("RvProject3", "KRV52V1_AdBlue_Report", "RvCustomConnection2", "GraficoAdBlue")},
    {.code = "SFUE", .kind = Saved, .screen = "GroupFuelSaved", .switchLog = "Activando pantalla Fuel...!",
     .instrument = savedGauge("GaugeFuelSaved", "Fuel Pressure", 30, 7, nullptr, "GaugeFuelSavedMax"),
     .saved = savedTest({"btnSavedFuel", "Fuel"}, 464, 230, "Requesting Fuel data...", false,
                        "lblFuelSaved", "lblFuelSavedMax", {"Chart3", "HorizBarSeries1", "Fuel pressure"},
                        {"btnPrintFuel", "Print"},
                        {"btnExitSavedFuel", "X"}),
     .report = report("RvProject4", "KRV52V1_Fuel_Report", "RvCustomConnection3", "GraficoFuel")},
    {.code = "SCOO", .kind = Saved, .screen = "GroupSavedCooling", .switchLog = "Activando pantalla Cooling...!",
     .instrument = savedGauge("GaugeSavedCooling", "Cooling pressure", 30, 7, "GaugeSavedCoolingPeak",
                              "GaugeSavedCoolingMax"),
     .saved = savedTest({"btnSavedCooling", "Cooling"}, 464, 264,
                        "Requesting Cooling data...", false, "lblSavedCooling", "lblSavedCoolingMax",
                        {"Chart4", "HorizBarSeries2", "Cooling pressure"},
                        {"btnPrintSavedCooling", "Print"},
                        {"btnExitSavedCooling", "X"}),
     .report = report("RvProject5", "KRV52V1_Cooling_Report", "RvCustomConnection4", "GraficoCooling")},
    {.code = "SOIL", .kind = Saved, .screen = "GroupSavedOil", .switchLog = "Activando pantalla Saved Oil...!",
     .instrument = savedGauge("GaugeSavedOil", "Oil pressure", 30, 7, "GaugeSavedOilPeak", "GaugeSavedOilMax"),
     .saved = savedTest({"btnSavedOil", "Oil"}, 261, 264, nullptr, false, "lblSavedOil",
                        "lblSavedOilMax", {"Chart5", "HorizBarSeries3", "Oil pressure"},
                        {"btnPrintSavedOil", "Print"},
                        {"btnExitSavedOil", "X"}),
     .report = report("RvProject7", "KRV52V1_Oil_Report", "RvCustomConnection5", "GraficoOil")},
    {.code = "SHPD", .kind = Saved, .screen = "GroupSavedHP", .switchLog = "Activando pantalla Saved Common Rail...!",
     .instrument = savedGauge("GaugeSavedHP", "Common\r\nRail", 2000, 9, "GaugeSavedHPPeak", "GaugeSavedHPMax",
                              kCommonRailArcs),
     .saved = savedTest({"btnSavedHP", "High pressure Diesel"}, 261, 230,
                        "Requesting Common Rail data...", true, "lblSavedHP", "lblSavedHPMax",
                        {"Chart6", "HorizBarSeries4", "Common rail pressure"},
                        {"btnPrintHP", "Print"}, {"btnExitSavedHP", "X"},
                        20),
     .report = report("RvProject2", "KRV52V1_HP_Report", "RvCustomConnection6", "GraficoHP")},
    {.code = "SFSI", .kind = Saved, .screen = "GroupSavedFsi", .switchLog = "Activando pantalla Saved FSI...!",
     .instrument = {.name = "GaugeSavedFsi", .caption = "High Pressure\r\nPetrol", .maximum = 300, .majorTicks = 7,
                    .regularCaption = true, .peakHand = "GaugeSavedFsiPeak", .externalHand = "GaugeSavedFsiMax"},
     .saved = savedTest({"btnSavedFSI", "High pressure petrol"}, 261, 196,
                        "Requesting FSI data...", false, "lblSavedFsi", "lblSavedFsiMax",
                        {"Chart7", "HorizBarSeries5", "FSI pressure"},
                        {"btnPrintSavedFsi", "Print"},
                        {"btnExitSavedFsi", "X"}),
     .report = report("RvProject8", "KRV52V1_FSI_Report", "RvCustomConnection7", "GraficoFSI")},
    {.code = "COM1", .kind = Compression, .screen = "GroupCompression",
     .switchLog = "Activando pantalla compresimetro...",
     .saved = {.request = {"btnSavedCompression", "Compression"},
               .requestLeft = 464, .requestTop = 196, .requestLog = "Requesting Compression data...",
               .reportFormat = "Cylinder # %1u: %4.1n Bar",
               .chart = {"chart1", "Series1", "Engine compression"},
               .print = {"btnPrintCompression", "Print"},
               .exit = {"btnExitCompression", "X"}},
     .report = report("RvProject1", "KRV52V1_Report", "RvCustomConnection1", "PieChart")},
    {.code = "OIL_", .kind = Live, .screen = "GroupOil", .switchLog = "Activando pantalla aceite...",
     .instrument = gauge("GaugeOil", "OIL Pressure", 10, 11, "GaugeOilMaxHand"),
     .live = tenthsOfBar("lblOil", "lblOilMax", "MaxOil", resetMax("btnResetMaxOil"))},
    {.code = "M003", .kind = Live, .screen = "GroupM003", .switchLog = "Activando pantalla Manometro -1 a 3 Bar...",
     .instrument = {.name = "GaugeM003", .caption = "Manometer", .minimum = -1, .maximum = 3, .majorTicks = 9,
                    .arcs = kManometerArcs},
     .live = {.field = Decimal, .scaling = Thousandths, .layout = GaugeWithMinimum,
              .value = {"lblM003", "-0.000 Bar", "%4.3f Bar"}, .maximum = {"lblMaxM003", "-0.000 Max", "%4.3f Max"},
              .minimum = {"lblMinM003", "-0.000 Min", "%4.3f Min"}, .highest = {"MaxM003", -1},
              .lowest = {"MinM003", 3}, .reset = {"btnResetMaxMinM003", "Reset Max / Min"}}},
    {.code = "LOSS", .kind = Live, .screen = "GroupLoss", .switchLog = "Activando pantalla fugas cilindros...",
     .instrument = {.name = "pbLoss", .maximum = 100, .bands = kLeakageBands, .startValue = 100},
     .live = {.field = Integer, .scaling = Leakage, .layout = LeakageBar, .value = {"lblLoss", "0 %", "%3.0f "},
              .maximum = {"lblLossMax", "0% Max", "%3.0f Max"}, .valueSuffix = "%", .highest = {"MaxLoss", 0},
              .reset = resetMax("btnResetMaxLoss")}},
    {.code = "VACU", .kind = Live, .screen = "GroupVacuum", .switchLog = "Activando pantalla vacuometro...",
     .instrument = {.name = "GaugeVacuum", .caption = "Vacuum", .maximum = 1000, .majorTicks = 11, .reversed = true,
                    .peakHand = "GaugeVacuumHandleMax"},
     .live = {.field = Decimal, .scaling = Whole, .value = {"lblVacuum", "0 mbar", "%4.0f mbar"},
              .maximum = {"lblVacuumMax", "0 Max", "%4.0f Max"}, .highest = {"MaxVacuum", 0},
              .reset = resetMax("btnResetMaxVacuum")}},
    {.code = "FUEL", .kind = Live, .screen = "GroupFuel", .switchLog = "Activando pantalla presión gasolina...",
     .instrument = gauge("GaugeFuel", "Fuel pressure", 10, 11, "GaugeFuelHandleMax"),
     .live = tenthsOfBar("lblFuel", "lblFuelMax", "MaxFuel", resetMax("btnResetFuel"))},
    {.code = "ADBL", .kind = Live, .screen = "GroupAdblue", .switchLog = "Activando pantalla presión AdBlue...",
     .instrument = gauge("GaugeAdblue", "AdBlue pressure", 30, 7, "GaugeAdblueHandleMax"),
     .live = tenthsOfBar("lblAdblue", "lblAdblueMax", "MaxAdblue", resetMax("btnResetAdblue"))},
    {.code = "COOL", .kind = Live, .screen = "GroupCooling", .switchLog = "Activando pantalla presión Cooling...",
     .instrument = gauge("GaugeCooling", "Cooling pressure", 30, 7, "GaugeCoolingHandleMax"),
     .live = tenthsOfBar("lblCooling", "lblCoolingMax", "MaxCooling",
                         resetMax("btnResetCooling"))},
    {.code = "M300", .kind = Live, .screen = "GroupM300", .switchLog = "Activando pantalla manometro 300 Bar...",
     .instrument = gauge("GaugeM300", "Manometer", 300, 7, "GaugeM300HandleMax"),
     .live = tenthsOfBar("lblM300", "lblM300Max", "MaxM300", resetMax("btnResetM300"))},
    {.code = "M2K_", .kind = Live, .screen = "GroupM2K_", .switchLog = "Activando pantalla manometro 2000 Bar...",
     .instrument = gauge("GaugeM2K_", "Manometer", 2000, 9, "GaugeM2K_HandleMax"),
     .live = wholeBar("lblM2K_", "lblM2K_Max", "MaxM2K", resetMax("btnResetM2K_"))},
    {.code = "CRHP", .kind = Live, .screen = "GroupCRHP",
     .switchLog = "Activando pantalla Alta presión common rail...",
     .instrument = gauge("GaugeCRHP", "High pressure\r\nDiesel", 2000, 9, "GaugeCRHPHandleMax", kCommonRailArcs),
     .live = wholeBar("lblCRHP", "lblCRHPMax", "MaxCRHP", resetMax("btnResetCRHP"))},
    {.code = "HPPE", .kind = Live, .screen = "GroupFSI", .switchLog = "Activando pantalla FSI...",
     .instrument = gauge("GaugeFSI", "High Pressure\r\nPetrol", 300, 7, "ILGaugeMinMaxHandElement2"),
     .live = tenthsOfBar("lblFSI", "lblFSIMax", "MaxHPPE", resetMax("btnResetFSI"))},
    {.code = "PART", .kind = Live, .screen = "GroupParticle",
     .switchLog = "Activando pantalla presión filtro particulas...",
     .instrument = {.name = "pbParticle", .maximum = 50, .bands = kParticleBands, .discreteBands = true,
                    .startValue = 40, .scaleLabels = "lblParticle", .scaleStep = 10},
     .live = {.field = Decimal, .scaling = Whole, .layout = ParticleBar,
              .value = {"lblParticle", "0 mbar", "%4.0f mbar"}, .maximum = {"lblParticleMax", "0 Max", "%4.0f Max"},
              .highest = {"MaxParticle", 0}, .reset = resetMax("btnResetParticle")}},
    {.code = "MENU", .kind = Menu, .switchLog = "Activando pantalla menú..."},
    {.code = "SELS", .kind = SensorSelection, .switchLog = "Activando pantalla selección sensor..."},
};

} // namespace

std::span<const FunctionRow> functionTable()
{
    return kTable;
}

const FunctionRow* findFunction(QStringView code)
{
    for (const FunctionRow& row : kTable) {
        if (code == QLatin1StringView(row.code))
            return &row;
    }
    return nullptr;
}

const FunctionRow& functionRow(QStringView code)
{
    if (const FunctionRow* row = findFunction(code))
        return *row;
    throw std::out_of_range("no function code " + code.toString().toStdString());
}

qsizetype indexOf(const FunctionRow& row)
{
    return &row - kTable;
}

long double scaled(Scaling scaling, long double n)
{
    switch (scaling) {
    case Scaling::Tenths:
        return n / 10;
    case Scaling::Thousandths:
        return n / 1000 - 1;
    case Scaling::Leakage: {
        const long double percent = 100 - n * 100 / 2500;
        return percent < 0 ? 0 : percent;
    }
    case Scaling::Whole:
        break;
    }
    return n;
}

} // namespace tester
