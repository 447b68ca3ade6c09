/*
 * Builds every gauge and bar of the program's screens through the same look factories the main
 * window uses, then gives each one readings from the tables below. programGauges and programBars
 * walk tester::functionTable(), and addSamples matches each function code against a table's rows.
 * Each matching row gives one named sample, so one code can give several, as "OIL_" does. A
 * function code with no row is reported as a test failure, but the walk goes on. programGauge and
 * programBar rebuild the whole list on every call and move out the sample with the matching name.
 */
#include "ProgramInstruments.h"

#include "look/LiveInstruments.h"
#include "look/SavedInstruments.h"
#include "look/ScreenTable.h"

#include <QList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Readings given in turn, so that the peak hand keeps the highest; `maximum` goes to the
// saved gauges' maximum hand.
struct GaugeReadings {
    // Compared with the function's code as Latin-1 text; several rows may share one code.
    const char* code;
    const char* name;
    QList<double> values;
    // Used only when the built gauge has an external hand; it is set before the readings.
    double maximum;
};

const GaugeReadings kGaugeReadings[] = {
    {"OIL_", "oil", {6.2, 2.5}, 0},
    {"OIL_", "oil_beyond_scale", {12.5}, 0},
    {"M003", "m003", {0.5}, 0},
    {"VACU", "vacuum", {900, 850}, 0},
    {"FUEL", "fuel", {3.4}, 0},
    {"ADBL", "adblue", {14, 12.3}, 0},
    {"M300", "m300", {212.5}, 0},
    {"M2K_", "m2k", {1800}, 0},
    {"CRHP", "crhp", {1500, 1350}, 0},
    {"HPPE", "fsi", {95.5}, 0},
    {"COOL", "cooling", {1.4}, 0},
    {"SADB", "saved_adblue", {4.5}, 5.8},
    {"SFUE", "saved_fuel", {12.3}, 18.7},
    {"SCOO", "saved_cooling", {2.1, 1.6}, 2.4},
    {"SOIL", "saved_oil", {3.2}, 4.5},
    {"SHPD", "saved_hp", {50}, 1350},
    {"SFSI", "saved_fsi", {85}, 120},
};

struct BarReading {
    const char* code;
    const char* name;
    double value;
};

const BarReading kBarReadings[] = {
    {"LOSS", "loss_100", 100},
    {"LOSS", "loss_40", 40},
    {"PART", "particle_40", 40},
    {"PART", "particle_beyond_scale", 63},
};

// Calls make once for each row whose code matches, in table order. ADD_FAILURE does not stop the
// test, so the remaining functions are still built.
template <class Row, class Make>
void addSamples(const Row& rows, const char* code, Make make)
{
    bool found = false;
    for (const auto& row : rows) {
        if (QLatin1String(row.code) == QLatin1String(code)) {
            make(row);
            found = true;
        }
    }
    if (!found)
        ADD_FAILURE() << "no readings for the instrument of " << code;
}

// Takes the vector by value so the matching sample can be moved out. The first match wins, and the
// rest are destroyed on return.
template <class Sample>
auto takeNamed(std::vector<Sample> samples, const std::string& name)
{
    for (Sample& sample : samples) {
        if (sample.name == name)
            return std::move(sample);
    }
    throw std::invalid_argument("no instrument sample " + name);
}

} // namespace

std::vector<GaugeSample> programGauges()
{
    std::vector<GaugeSample> samples;
    // Takes ownership of the gauge at once, since the factories are given a null parent. The
    // maximum goes in first and then the readings in turn: for "oil" {6.2, 2.5} the gauge ends at
    // 2.5 while a peak hand holds 6.2.
    const auto read = [&](instruments::AngularGauge* made, const GaugeReadings& row) {
        std::unique_ptr<instruments::AngularGauge> gauge(made);
        if (auto* hand = gauge->externalHand())
            hand->SetValue(row.maximum);
        for (double value : row.values)
            gauge->SetValue(value);
        samples.push_back({row.name, std::move(gauge)});
    };
    for (const tester::FunctionRow& function : tester::functionTable()) {
        // A live function whose screen row has no colour bands becomes a gauge; a live function
        // with bands falls through to the saved-kind check here and is built as a bar in
        // programBars.
        if (function.isLive() && look::screenRow(function).instrument.bands.empty())
            addSamples(kGaugeReadings, function.code, [&](const GaugeReadings& row) {
                read(look::makeLiveGauge(function, nullptr), row);
            });
        else if (function.kind == tester::ScreenKind::Saved)
            addSamples(kGaugeReadings, function.code, [&](const GaugeReadings& row) {
                read(look::makeSavedGauge(function, nullptr), row);
            });
    }
    return samples;
}

std::vector<BarSample> programBars()
{
    std::vector<BarSample> samples;
    for (const tester::FunctionRow& function : tester::functionTable()) {
        if (function.isLive() && !look::screenRow(function).instrument.bands.empty())
            addSamples(kBarReadings, function.code, [&](const BarReading& row) {
                // Built with a null parent, so the unique_ptr is the only owner.
                std::unique_ptr<instruments::SegmentedBar> bar(look::makeLiveBar(function, nullptr));
                bar->SetValue(row.value);
                samples.push_back({row.name, std::move(bar)});
            });
    }
    return samples;
}

std::unique_ptr<instruments::AngularGauge> programGauge(const std::string& name)
{
    // Each call builds every instrument anew, so callers get a fresh gauge, and any
    // missing-readings failures are counted against the calling test.
    return takeNamed(programGauges(), name).gauge;
}

std::unique_ptr<instruments::SegmentedBar> programBar(const std::string& name)
{
    return takeNamed(programBars(), name).bar;
}
