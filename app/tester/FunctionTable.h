#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <span>

// Everything the link to the tester knows of a function code, one row per code: what kind of
// screen it has, how its replies read and scale, the texts they become, the running values of a
// live screen, the saved test's request and its report texts, and the lines the switch and the
// request log. What the window draws for a row (its widgets, their names, captions and places)
// is the window's look, found by the row's code. Constant data; any thread may read it.
namespace tester {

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

// A live reading: its field, its scaling and the formats of its texts; the minimum's text and
// running value only on the screen that has one.
struct LiveReading {
    FieldType field = FieldType::Integer;
    Scaling scaling = Scaling::Whole;
    const char* valueFormat = nullptr;
    const char* valueSuffix = ""; // appended to the formatted value
    const char* maximumFormat = nullptr;
    const char* minimumFormat = nullptr; // none: no minimum
    RunningValue highest, lowest;
};

// A saved test or the compression test: the line its request logs, how its fields scale, the
// formats of its labels and of its report parameters.
struct SavedTest {
    const char* requestLog = nullptr; // none: the request writes no line
    Scaling scaling = Scaling::Tenths;
    const char* valueFormat = nullptr;
    const char* maximumFormat = nullptr;
    const char* reportFormat = nullptr; // a report parameter; the compression test: a cylinder, its number first
};

struct FunctionRow {
    const char* code = nullptr;
    ScreenKind kind = ScreenKind::Live;
    const char* switchLog = nullptr; // traced by the switch to this code
    LiveReading live;
    SavedTest saved;

    QString codeText() const { return QString::fromLatin1(code); }
    bool isLive() const { return kind == ScreenKind::Live; }
    bool hasSavedScreen() const { return kind == ScreenKind::Saved || kind == ScreenKind::Compression; }
    // The menu and the sensor selection show no screen of their own.
    bool hasScreen() const { return isLive() || hasSavedScreen(); }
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
