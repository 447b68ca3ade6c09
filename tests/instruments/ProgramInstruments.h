#pragma once

#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"

#include <memory>
#include <string>
#include <vector>

// Every gauge and bar of the main window's live and saved screens, built by the program's own
// code, each with readings that show every hand it has.
struct GaugeSample {
    std::string name; // for messages and pictures
    std::unique_ptr<instruments::AngularGauge> gauge;
};

struct BarSample {
    std::string name;
    std::unique_ptr<instruments::SegmentedBar> bar;
};

// A gauge or bar of the program without readings here is a failure of the calling test.
std::vector<GaugeSample> programGauges();
std::vector<BarSample> programBars();

// One of them by its name ("oil", "m003", "loss_40" ...); an unknown name throws
// std::invalid_argument.
std::unique_ptr<instruments::AngularGauge> programGauge(const std::string& name);
std::unique_ptr<instruments::SegmentedBar> programBar(const std::string& name);
