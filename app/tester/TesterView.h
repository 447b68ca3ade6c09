#pragma once

#include "tester/FunctionTable.h"

#include <QString>

#include <array>

namespace tester {

// What the tester's controller has the window show. Every call comes on the main thread, from
// inside one of the controller's handlers, in the order the effects take place.
class TesterView {
public:
    // The texts of a live reading: the value, the running maximum and, on the screen that has
    // one, the running minimum (else empty).
    struct LiveTexts {
        QString value, maximum, minimum;
    };
    enum class SavedField { Value, Maximum };

    virtual ~TesterView() = default;

    // The diagnostic log: a logged line is kept whether the log is shown or not, a traced line
    // only while it is shown.
    virtual void log(const QString& line) = 0;
    virtual void trace(const QString& line) = 0;
    virtual void clearLog() = 0;

    // The link's state in the status bar and the pictures; the saved-test buttons; the update
    // button; the hidden function label.
    virtual void showStatus(const QString& text) = 0;
    // A device with the tester's ids is there but the system does not let the user open it:
    // the status bar says how to give access.
    virtual void showAccessRefused() = 0;
    virtual void showConnected(bool connected) = 0;
    virtual void showSavedTestButtons(bool visible) = 0;
    virtual void showUpdateButton(bool visible) = 0;
    virtual void showFunction(const QString& code) = 0;

    // The screens: every one hidden, or the screen of `row` shown.
    virtual void hideScreens() = 0;
    virtual void showScreen(const FunctionRow& row) = 0;

    // A live reading of `row`: its instrument goes to `reading`, its labels take the texts.
    virtual void showLiveReading(const FunctionRow& row, double reading, const LiveTexts& texts) = 0;

    // A saved test of `row`: its chart is emptied; then the value, and then the maximum, each
    // go to a bar of the chart, the report parameter (`reportText`), the gauge's hand and the
    // label (`labelText`).
    virtual void clearSavedTest(const FunctionRow& row) = 0;
    virtual void showSavedField(const FunctionRow& row, SavedField field, double value, const QString& labelText,
                                const QString& reportText) = 0;

    // The compression test: the chart emptied and titled, the report parameter of each cylinder
    // read (1 to 6), and once all six are read, the bars.
    virtual void clearCompression(const FunctionRow& row) = 0;
    virtual void showCylinderParameter(const FunctionRow& row, int cylinder, const QString& text) = 0;
    virtual void showCylinders(const FunctionRow& row, const std::array<double, 6>& cylinders) = 0;

    // A tester that this edition does not serve: the program tells the user and ends with exit
    // code 1. In the program it does not return.
    virtual void stopIncompatibleTester() = 0;
};

} // namespace tester
