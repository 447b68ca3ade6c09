/*
 * Holds the named gauge and bar setups that the instrument tests draw on, and builds widgets from
 * them. gaugeConfigurations and barConfigurations return the tables. makeGauge and makeBar turn
 * one entry into a new widget of a fixed size, applying the scale first and the readings or value
 * last. Colours are shared constants, and the common-rail list is reused by two gauges.
 */
#include "GaugeConfigurations.h"

using instruments::ColorBand;
using instruments::ColorRange;
using Mode = instruments::SegmentedBar::BandMode;

namespace {

const QColor kGreen(0, 255, 0);
const QColor kDarkGreen(0, 100, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkOrange(255, 140, 0);
const QColor kCrimson(220, 20, 60);
const QColor kChartreuse(127, 255, 0);
const QColor kDodgerBlue(30, 144, 255);

// Each entry pairs a number with a colour. Here the numbers add up to 1 (0.125 + 0.075 + 0.3 +
// 0.5), as do the lists of m003 and saved_adblue.
const QList<ColorRange> kCommonRail{{0.125, kRed}, {0.075, kGreen}, {0.3, kDodgerBlue}, {0.5, kGreen}};

} // namespace

QList<GaugeConfiguration> gaugeConfigurations()
{
    // Readings are applied in order, so oil ends at 2.5 after passing 6.2, and vacuum ends at 850.
    // oil_beyond_scale reads 12.5 on a 0..10 scale.
    return {
        {"oil", "OIL Pressure", 0, 10, 11, false, {}, true, false, false, {6.2, 2.5}, 0},
        {"oil_beyond_scale", "OIL Pressure", 0, 10, 11, false, {}, true, false, false, {12.5}, 0},
        {"m003", "Manometer", -1, 3, 9, false, {{0.25, kCrimson}, {0.75, kChartreuse}}, false, false,
         false, {0.5}, 0},
        {"vacuum", "Vacuum", 0, 1000, 11, true, {}, true, false, false, {900, 850}, 0},
        {"fuel", "Fuel pressure", 0, 10, 11, false, {}, true, false, false, {3.4}, 0},
        {"adblue", "AdBlue pressure", 0, 30, 7, false, {}, true, false, false, {14, 12.3}, 0},
        {"cooling", "Cooling pressure", 0, 30, 7, false, {}, true, false, false, {1.4}, 0},
        {"m300", "Manometer", 0, 300, 7, false, {}, true, false, false, {212.5}, 0},
        {"m2k", "Manometer", 0, 2000, 9, false, {}, true, false, false, {1800}, 0},
        {"crhp", "High pressure\r\nDiesel", 0, 2000, 9, false, kCommonRail, true, false, false,
         {1500, 1350}, 0},
        {"fsi", "High Pressure\r\nPetrol", 0, 300, 7, false, {}, true, false, false, {95.5}, 0},
        {"saved_adblue", "AdBlue pressure", 0, 30, 7, false,
         {{0.134, kYellow}, {0.066, kGreen}, {0.8, kRed}}, true, true, false, {4.5}, 5.8},
        {"saved_fuel", "Fuel Pressure", 0, 30, 7, false, {}, false, true, false, {12.3}, 18.7},
        {"saved_hp", "Common\r\nRail", 0, 2000, 9, false, kCommonRail, true, true, false, {50}, 1350},
        {"saved_fsi", "High Pressure\r\nPetrol", 0, 300, 7, false, {}, true, true, true, {85}, 120},
    };
}

QList<BarConfiguration> barConfigurations()
{
    // Band widths add up to the scale: 10 + 30 + 30 + 30 = 100 for the 0..100 loss bars, and 15 +
    // 10 + 25 = 50 for the 0..50 particle bars. particle_beyond_scale reads 63, past the end.
    const QList<ColorBand> loss{{kGreen, 10}, {kDarkGreen, 30}, {kYellow, 30}, {kRed, 30}};
    const QList<ColorBand> particle{{kGreen, 15}, {kDarkOrange, 10}, {kRed, 25}};
    return {
        {"loss_100", 0, 100, loss, Mode::Gradient, 100},
        {"loss_40", 0, 100, loss, Mode::Gradient, 40},
        {"particle_40", 0, 50, particle, Mode::Discrete, 40},
        {"particle_beyond_scale", 0, 50, particle, Mode::Discrete, 63},
    };
}

std::unique_ptr<instruments::AngularGauge> makeGauge(const GaugeConfiguration& configuration)
{
    auto gauge = std::make_unique<instruments::AngularGauge>();
    // 223 by 233, the size at which the dial-centre test expects the centre at 111.5, 116.5.
    gauge->resize(223, 233);
    gauge->setScale(configuration.minimum, configuration.maximum);
    gauge->setReversed(configuration.reversed);
    gauge->setMajorTickCount(configuration.majorTicks);
    gauge->setCaption(configuration.caption);
    // A regular caption drops the bold and is one pixel smaller than the gauge's default caption
    // font.
    if (configuration.regularCaption) {
        QFont font = gauge->captionFont();
        font.setBold(false);
        font.setPixelSize(font.pixelSize() - 1);
        gauge->setCaptionFont(font);
    }
    gauge->setRanges(configuration.ranges);
    if (configuration.peakHand)
        gauge->addPeakHand("peak");
    // The external hand gets its value once, here; the readings that follow do not change it.
    if (configuration.externalHand)
        gauge->addExternalHand("maximum")->SetValue(configuration.externalValue);
    // The readings come after the hands, so each passes through SetValue with any hands already in
    // place. The last reading stays as the gauge's value.
    for (double reading : configuration.readings)
        gauge->SetValue(reading);
    return gauge;
}

std::unique_ptr<instruments::SegmentedBar> makeBar(const BarConfiguration& configuration)
{
    auto bar = std::make_unique<instruments::SegmentedBar>();
    // A fixed 433 by 49 size for every bar.
    bar->resize(433, 49);
    bar->setScale(configuration.minimum, configuration.maximum);
    bar->setBands(configuration.bands, configuration.mode);
    bar->SetValue(configuration.value);
    return bar;
}
