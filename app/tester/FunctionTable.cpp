/*
 * Holds the constant table of function codes, one row per tester function, with lookups over it.
 * Helpers build the common live and saved shapes. findFunction and functionRow search the rows by
 * exact code, indexOf turns a row back into its position, and scaled turns a raw field number into
 * the reading its row's scaling asks for.
 */
#include "tester/FunctionTable.h"

#include <stdexcept>

// The rows name only the members they set; the others keep their defaults on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace tester {

namespace {

using enum ScreenKind;
using enum FieldType;
using enum Scaling;

// A live reading in tenths of a bar.
constexpr LiveReading tenthsOfBar(const char* highest)
{
    // Integer field divided by ten, e.g. 253 reads 25.3 Bar. The maximum starts at 0 and there is
    // no minimum.
    return {.field = Integer, .scaling = Tenths, .valueFormat = "%4.1f Bar", .maximumFormat = "%4.1f Max",
            .highest = {highest, 0}};
}

// A live reading in whole bar.
constexpr LiveReading wholeBar(const char* highest)
{
    // Like tenthsOfBar but undivided, so 1500 reads 1500 Bar.
    return {.field = Integer, .scaling = Whole, .valueFormat = "%4.0f Bar", .maximumFormat = "%4.0f Max",
            .highest = {highest, 0}};
}

// A saved pressure test: value and maximum in tenths of a bar, or in whole bar.
constexpr SavedTest savedTest(const char* requestLog, bool whole)
{
    // `whole` is true only for SHPD; every other saved row keeps tenths. A null requestLog, as for
    // SOIL, means the request traces nothing.
    return {.requestLog = requestLog, .scaling = whole ? Whole : Tenths,
            .valueFormat = whole ? "%4.0f Bar" : "%4.1f Bar", .maximumFormat = whole ? "%4.0f Max" : "%4.1f Max",
            .reportFormat = whole ? "%4.0f Bar" : "%4.1n Bar"};
}

// In the order the screen switch tests them.
const FunctionRow kTable[] = {
    {.code = "SADB", .kind = Saved, .switchLog = "Activando pantalla AdBlue...",
     .saved = savedTest("Requesting AdBlue data...", false)},
    {.code = "SFUE", .kind = Saved, .switchLog = "Activando pantalla Fuel...!",
     .saved = savedTest("Requesting Fuel data...", false)},
    {.code = "SCOO", .kind = Saved, .switchLog = "Activando pantalla Cooling...!",
     .saved = savedTest("Requesting Cooling data...", false)},
    {.code = "SOIL", .kind = Saved, .switchLog = "Activando pantalla Saved Oil...!",
     .saved = savedTest(nullptr, false)},
    {.code = "SHPD", .kind = Saved, .switchLog = "Activando pantalla Saved Common Rail...!",
     .saved = savedTest("Requesting Common Rail data...", true)},
    {.code = "SFSI", .kind = Saved, .switchLog = "Activando pantalla Saved FSI...!",
     .saved = savedTest("Requesting FSI data...", false)},
    {.code = "COM1", .kind = Compression, .switchLog = "Activando pantalla compresimetro...",
     .saved = {.requestLog = "Requesting Compression data...", .reportFormat = "Cylinder # %1u: %4.1n Bar"}},
    {.code = "OIL_", .kind = Live, .switchLog = "Activando pantalla aceite...", .live = tenthsOfBar("MaxOil")},
    {.code = "M003", .kind = Live, .switchLog = "Activando pantalla Manometro -1 a 3 Bar...",
     .live = {.field = Decimal, .scaling = Thousandths, .valueFormat = "%4.3f Bar", .maximumFormat = "%4.3f Max",
              .minimumFormat = "%4.3f Min", .highest = {"MaxM003", -1}, .lowest = {"MinM003", 3}}},
    {.code = "LOSS", .kind = Live, .switchLog = "Activando pantalla fugas cilindros...",
     .live = {.field = Integer, .scaling = Leakage, .valueFormat = "%3.0f ", .valueSuffix = "%",
              .maximumFormat = "%3.0f Max", .highest = {"MaxLoss", 0}}},
    {.code = "VACU", .kind = Live, .switchLog = "Activando pantalla vacuometro...",
     .live = {.field = Decimal, .scaling = Whole, .valueFormat = "%4.0f mbar", .maximumFormat = "%4.0f Max",
              .highest = {"MaxVacuum", 0}}},
    {.code = "FUEL", .kind = Live, .switchLog = "Activando pantalla presión gasolina...",
     .live = tenthsOfBar("MaxFuel")},
    {.code = "ADBL", .kind = Live, .switchLog = "Activando pantalla presión AdBlue...",
     .live = tenthsOfBar("MaxAdblue")},
    {.code = "COOL", .kind = Live, .switchLog = "Activando pantalla presión Cooling...",
     .live = tenthsOfBar("MaxCooling")},
    {.code = "M300", .kind = Live, .switchLog = "Activando pantalla manometro 300 Bar...",
     .live = tenthsOfBar("MaxM300")},
    {.code = "M2K_", .kind = Live, .switchLog = "Activando pantalla manometro 2000 Bar...", .live = wholeBar("MaxM2K")},
    {.code = "CRHP", .kind = Live, .switchLog = "Activando pantalla Alta presión common rail...",
     .live = wholeBar("MaxCRHP")},
    {.code = "HPPE", .kind = Live, .switchLog = "Activando pantalla FSI...", .live = tenthsOfBar("MaxHPPE")},
    {.code = "PART", .kind = Live, .switchLog = "Activando pantalla presión filtro particulas...",
     .live = {.field = Decimal, .scaling = Whole, .valueFormat = "%4.0f mbar", .maximumFormat = "%4.0f Max",
              .highest = {"MaxParticle", 0}}},
    {.code = "MENU", .kind = Menu, .switchLog = "Activando pantalla menú..."},
    {.code = "SELS", .kind = SensorSelection, .switchLog = "Activando pantalla selección sensor..."},
};

} // namespace

std::span<const FunctionRow> functionTable()
{
    // The span covers the whole array, so its size equals the table's row count, by which the
    // controller sizes its running values.
    return kTable;
}

const FunctionRow* findFunction(QStringView code)
{
    // Linear search in table order; all codes are distinct, so the first match is the only one.
    for (const FunctionRow& row : kTable) {
        // Exact, case-sensitive, full-length comparison: a code that still carries a NUL or
        // lowercase letters finds no row.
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
    // Pointer difference into kTable. `row` must be an element of this table, as every row given
    // out by findFunction, functionRow and functionTable is.
    return &row - kTable;
}

long double scaled(Scaling scaling, long double n)
{
    switch (scaling) {
    case Scaling::Tenths:
        // e.g. 253 gives 25.3.
        return n / 10;
    case Scaling::Thousandths:
        // Thousandths less one bar: 0 gives -1, 1500 gives 0.5 and 4000 gives 3, matching the -1
        // to 3 Bar range of M003.
        return n / 1000 - 1;
    case Scaling::Leakage: {
        // The share of 2500 not reached: 500 gives 80 and 2500 gives 0. 3000 would give -20 and is
        // raised to 0; a negative n is not capped and gives over 100.
        const long double percent = 100 - n * 100 / 2500;
        return percent < 0 ? 0 : percent;
    }
    case Scaling::Whole:
        break;
    }
    return n;
}

} // namespace tester
