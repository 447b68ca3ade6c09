#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <span>

// Everything the program knows of a function code, one row per code: the screen that shows it,
// how its replies read and scale, the texts they become, the running values of a live screen,
// the saved test's fields and its report. The window builds its screens from these rows, the
// controller reads and shows replies by them. Constant data; any thread may read it.
namespace tester {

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

struct Label {
    const char* name = nullptr; // none: no such label
    const char* initial = "";
    const char* format = nullptr;
};

// A button; the window wires its click to what the button's role in the row does.
struct Button {
    const char* name = nullptr;
    const char* caption = nullptr;
};

// A running maximum or minimum and what the switch to its screen, and its reset button, set
// it to.
struct RunningValue {
    const char* name = nullptr; // none: no such value
    long double start = 0;
};

enum class ScreenKind { Live, Saved, Compression, Menu, SensorSelection };

// How a value field reads: a whole number, or a decimal number under the decimal comma.
enum class FieldType { Integer, Decimal };
// What a field's number n gives: n / 10, n / 1000 - 1, 100 - n * 100 / 2500 (at least 0), n.
enum class Scaling { Tenths, Thousandths, Leakage, Whole };
// How a live screen lays out its instrument and labels.
enum class LiveLayout { Gauge, GaugeWithMinimum, LeakageBar, ParticleBar };

struct LiveScreen {
    FieldType field = FieldType::Integer;
    Scaling scaling = Scaling::Whole;
    LiveLayout layout = LiveLayout::Gauge;
    Label value, maximum, minimum;
    const char* valueSuffix = ""; // appended to the formatted value
    RunningValue highest, lowest;
    Button reset;
};

struct Chart {
    const char* name = nullptr;
    const char* series = nullptr;
    const char* title = nullptr;
};

// A saved test or the compression test: the button that asks for it, its screen's labels,
// chart, print and close buttons.
struct SavedScreen {
    Button request;
    int requestLeft = 0, requestTop = 0;
    const char* requestLog = nullptr; // none: the request writes no line
    Scaling scaling = Scaling::Tenths;
    Label value, maximum;
    const char* reportFormat = nullptr; // a report parameter; the compression test: a cylinder, its number first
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

struct FunctionRow {
    const char* code = nullptr;
    ScreenKind kind = ScreenKind::Live;
    const char* screen = nullptr;    // the screen's group box; none for the menu and sensor selection
    const char* switchLog = nullptr; // traced by the switch to this code
    Instrument instrument;
    LiveScreen live;
    SavedScreen saved;
    Report report;

    QString codeText() const { return QString::fromLatin1(code); }
    bool isLive() const { return kind == ScreenKind::Live; }
    bool hasSavedScreen() const { return kind == ScreenKind::Saved || kind == ScreenKind::Compression; }
};

// Every function code that has a screen, the menu and the sensor selection, in the order the
// switch tests them.
std::span<const FunctionRow> functionTable();
// The row of `code` (compared exactly); nullptr when the code has none.
const FunctionRow* findFunction(QStringView code);
// The row of `code`; throws std::out_of_range for a code without one (a fault of the caller).
const FunctionRow& functionRow(QStringView code);
// The position of `row` in functionTable().
qsizetype indexOf(const FunctionRow& row);

// The reading of a field's number n under `scaling`, in extended precision.
long double scaled(Scaling scaling, long double n);

} // namespace tester
