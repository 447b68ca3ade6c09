#pragma once

#include "tester/FunctionTable.h"

#include <span>

// What the main window draws for each row of the function table that has a screen: the
// screen's group box, its instrument, labels and buttons with their names, captions and places,
// the saved test's request button and hidden chart, and the names of its report. One row per
// code, found by the code of the function row. Constant data; any thread may read it.
namespace look {

// A colour as red, green, blue.
struct Rgb {
    int red = 0, green = 0, blue = 0;
};
// A colour arc along a gauge's rim, `fraction` of the whole scale; arcs lie end to end.
struct Arc {
    double fraction = 0;
    Rgb colour;
};
// A colour of a segmented bar, `share` of its length.
struct Band {
    Rgb colour;
    double share = 0;
};

// The instrument of a screen: an angular gauge, or a segmented bar when it has bands.
struct Instrument {
    const char* name = nullptr;
    const char* caption = "";
    double minimum = 0, maximum = 0;
    int majorTicks = 0;
    bool reversed = false;
    bool regularCaption = false;        // lighter and a little smaller than the default
    std::span<const Arc> arcs;
    const char* peakHand = nullptr;     // none: no peak hand
    const char* externalHand = nullptr; // the hand of a saved maximum
    std::span<const Band> bands;
    bool discreteBands = false;         // solid bands rather than one gradient
    double startValue = 0;              // what a bar shows before the first reading
    const char* scaleLabels = nullptr;  // labels over a bar's scale: this name and the value
    int scaleStep = 0;                  // between two of them
};

// A label and the text it shows before the first reading.
struct Label {
    const char* name = nullptr; // none: no such label
    const char* initial = "";
};

// A button; the window wires its click to what the button's role in the row does.
struct Button {
    const char* name = nullptr;
    const char* caption = nullptr;
};

// How a live screen lays out its instrument and labels.
enum class LiveLayout { Gauge, GaugeWithMinimum, LeakageBar, ParticleBar };

struct LiveWidgets {
    LiveLayout layout = LiveLayout::Gauge;
    Label value, maximum, minimum;
    Button reset;
};

struct Chart {
    const char* name = nullptr;
    const char* series = nullptr;
    const char* title = nullptr;
};

// A saved test or the compression test: the button that asks for it, its screen's labels,
// chart, print and close buttons.
struct SavedWidgets {
    Button request;
    int requestLeft = 0, requestTop = 0;
    const char* value = nullptr; // the labels; the compression screen has none
    const char* maximum = nullptr;
    Chart chart;
    Button print, exit;
    int exitTop = 11;
};

// The report project a saved screen prints, its template and the connection through which
// the template gets the chart.
struct Report {
    const char* project = nullptr;
    const char* design = nullptr;
    const char* connection = nullptr;
    const char* graphicField = nullptr;
};

struct ScreenRow {
    const char* code = nullptr;   // the function row's
    const char* screen = nullptr; // the screen's group box
    Instrument instrument;        // none on the compression screen
    LiveWidgets live;
    SavedWidgets saved;
    Report report;
};

// One row for each function row that has a screen, in the order of the function table.
std::span<const ScreenRow> screenTable();
// The look of the screen of `row`; throws std::out_of_range for a row without a screen (a fault
// of the caller).
const ScreenRow& screenRow(const tester::FunctionRow& row);

} // namespace look
