/*
 * Records every call a tester view receives as one text line in `calls`, in arrival order, so
 * controller tests can compare a whole sequence with one QStringList. Each line is a kind word,
 * one space and the call's arguments. Several arguments are joined by '|', and booleans are
 * written as 1 or 0. Calls without arguments are recorded as their bare name. `callsOf` filters
 * the record back by kind, and `stops` counts incompatible-tester stops apart from the record.
 */
#pragma once

#include "QtPrinters.h"
#include "tester/TesterView.h"

#include <QStringList>

// A view that writes down what it is told, one line a call, in order.
class RecordingView : public tester::TesterView {
public:
    // Every call received, oldest first; tests clear it to start a fresh record after setup.
    QStringList calls;
    // Number of stopIncompatibleTester calls; each one is also recorded in `calls`.
    int stops = 0;

    // The calls that begin with `kind` ("log", "trace", "status" ...), without it.
    QStringList callsOf(const QString& kind) const
    {
        QStringList found;
        for (const QString& call : calls) {
            // The space after the kind keeps "log" from matching a longer kind such as "logo";
            // bare entries like "clearLog" never match because they carry no space.
            if (call.startsWith(kind + QLatin1Char(' ')))
                found << call.mid(kind.size() + 1);
        }
        return found;
    }

    void log(const QString& line) override { note("log", line); }
    void trace(const QString& line) override { note("trace", line); }
    void clearLog() override { calls << QStringLiteral("clearLog"); }
    void showStatus(const QString& text) override { note("status", text); }
    // Refused access is recorded as a status line, so callsOf("status") returns it beside ordinary
    // status texts.
    void showAccessRefused() override { note("status", "access refused"); }
    void showConnected(bool connected) override { note("connected", connected); }
    void showSavedTestButtons(bool visible) override { note("savedButtons", visible); }
    void showUpdateButton(bool visible) override { note("updateButton", visible); }
    void showFunction(const QString& code) override { note("function", code); }
    void hideScreens() override { calls << QStringLiteral("hideScreens"); }
    void showScreen(const tester::FunctionRow& row) override { note("screen", row.codeText()); }
    void showLiveReading(const tester::FunctionRow& row, double reading, const LiveTexts& texts) override
    {
        // QString::number always writes a point, so the raw reading shows as "2.5" while the
        // controller's formatted texts follow the program's separator, as in "OIL_|2.5| 2,5 Bar|
        // 2,5 Max|".
        note("live", QStringList{row.codeText(), QString::number(reading), texts.value, texts.maximum, texts.minimum}
                         .join(QLatin1Char('|')));
    }
    void clearSavedTest(const tester::FunctionRow& row) override { note("clearSaved", row.codeText()); }
    void showSavedField(const tester::FunctionRow& row, SavedField field, double value, const QString& labelText,
                        const QString& reportText) override
    {
        // One view call carries both saved fields; the field decides which of the two kinds is
        // recorded.
        note(field == SavedField::Value ? "savedValue" : "savedMaximum",
             QStringList{row.codeText(), QString::number(value), labelText, reportText}.join(QLatin1Char('|')));
    }
    void clearCompression(const tester::FunctionRow& row) override { note("clearCompression", row.codeText()); }
    void showCylinderParameter(const tester::FunctionRow&, int cylinder, const QString& text) override
    {
        note("cylinder", QString::number(cylinder) + QLatin1Char('|') + text);
    }
    void showCylinders(const tester::FunctionRow&, const std::array<double, 6>& cylinders) override
    {
        QStringList values;
        for (const double value : cylinders)
            values << QString::number(value);
        // The six cylinder values are joined in array order, the first cylinder first.
        note("cylinders", values.join(QLatin1Char('|')));
    }
    void stopIncompatibleTester() override
    {
        ++stops;
        calls << QStringLiteral("stopIncompatible");
    }

private:
    // Every entry with arguments is built here as kind, one space, text; callsOf relies on that
    // single space.
    void note(const char* kind, const QString& text) { calls << QLatin1String(kind) + QLatin1Char(' ') + text; }
    // For example, showConnected(true) is recorded as "connected 1".
    void note(const char* kind, bool value) { note(kind, QString::number(value ? 1 : 0)); }
};
