#pragma once

#include "AngularGauge.h"
#include "SegmentedBar.h"

#include <QList>
#include <QString>

#include <memory>

// The instrument settings the program uses on its live and saved screens, with a reading
// that shows every hand.
struct GaugeConfiguration {
    QString name;
    QString caption;
    double minimum;
    double maximum;
    int majorTicks;
    bool reversed;
    QList<instruments::ColorRange> ranges;
    bool peakHand;
    bool externalHand;
    bool regularCaption;    // a lighter, smaller caption than the default
    QList<double> readings; // given in turn; the peak hand keeps the highest
    double externalValue;
};

struct BarConfiguration {
    QString name;
    double minimum;
    double maximum;
    QList<instruments::ColorBand> bands;
    instruments::SegmentedBar::BandMode mode;
    double value;
};

QList<GaugeConfiguration> gaugeConfigurations();
QList<BarConfiguration> barConfigurations();

std::unique_ptr<instruments::AngularGauge> makeGauge(const GaugeConfiguration& configuration);
std::unique_ptr<instruments::SegmentedBar> makeBar(const BarConfiguration& configuration);
