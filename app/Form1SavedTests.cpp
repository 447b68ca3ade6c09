// Saved tests and the compression test: the saved screens with their gauges and hidden charts,
// what their replies show, the request and close buttons.
#include "TForm1.h"

#include "chart/BarChart.h"
#include "instruments/AngularGauge.h"
#include "look/SavedInstruments.h"
#include "look/ScreenLook.h"
#include "look/ScreenTable.h"
#include "report/ReportProject.h"
#include "ui/GradientGroupBox.h"

#include <QLabel>
#include <QPushButton>

using tester::FunctionRow;

void TForm1::createSavedScreen(const FunctionRow& row)
{
    const look::SavedWidgets& saved = look::screenRow(row).saved;
    RowWidgets& widgets = this->widgets(row);
    QWidget* screen = widgets.screen;

    // Saved screens always get an angular gauge, whose external hand shows the maximum.
    widgets.gauge = look::makeSavedGauge(row, screen);
    // Both labels start empty and right-aligned, value above maximum, each 45 high with a 6-pixel
    // gap: 86 + 45 = 131, and the next starts at 137.
    widgets.value = look::makeLabel(screen, saved.value, "", 37, Qt::AlignRight, QRect(296, 86, 176, 45));
    widgets.maximum = look::makeLabel(screen, saved.maximum, "", 37, Qt::AlignRight, QRect(296, 137, 176, 45));
    createScreenButtons(row);

    // Never shown: it exists to be drawn into the report.
    widgets.chart = look::makeSavedChart(row, this);
    widgets.chart->hide();
}

void TForm1::createCompressionScreen(const FunctionRow& row)
{
    RowWidgets& widgets = this->widgets(row);
    // The compression chart sits on its own screen, so it is shown along with it, unlike the
    // hidden saved charts.
    widgets.chart = look::makeCompressionChart(row, widgets.screen);
    createScreenButtons(row);
}

void TForm1::createScreenButtons(const FunctionRow& row)
{
    const look::SavedWidgets& saved = look::screenRow(row).saved;
    QWidget* screen = widgets(row).screen;
    const bool compression = row.kind == tester::ScreenKind::Compression;
    // Compression screens put the print button at (49, 240), 90 wide; saved screens put it at
    // (344, 200), 81 wide.
    addButton(screen, saved.print, compression ? QRect(49, 240, 90, 25) : QRect(344, 200, 81, 25),
              [this, &row] { print(row); });
    QFont exitFont(QStringLiteral("Tahoma"));
    exitFont.setPixelSize(19);
    exitFont.setBold(true);
    // The exit button's top comes from the look table; its bold 19-pixel font is set on the button
    // addButton returns.
    addButton(screen, saved.exit, QRect(17, saved.exitTop, 41, 39), [this, &row] { closeSavedScreen(row); })
        ->setFont(exitFont);
}

void TForm1::clearSavedTest(const FunctionRow& row)
{
    // Clears only the bars; the labels and gauge keep their last values until showSavedField
    // writes new ones.
    widgets(row).chart->series()->Clear();
}

void TForm1::showSavedField(const FunctionRow& row, SavedField field, double value, const QString& labelText,
                            const QString& reportText)
{
    RowWidgets& widgets = this->widgets(row);
    // One call per field. The maximum goes to the gauge's external hand, the maximum label and
    // Presion_Maxima; anything else goes to the main needle, the value label and Presion. Each
    // call also adds one bar, so two calls after clearSavedTest leave two bars.
    const bool maximum = field == SavedField::Maximum;
    widgets.chart->series()->AddBar(value, QLatin1String(maximum ? look::kMaximumBar : look::kPressureBar));
    widgets.project->SetParam(maximum ? QStringLiteral("Presion_Maxima") : QStringLiteral("Presion"), reportText);
    if (maximum)
        widgets.gauge->externalHand()->SetValue(value);
    else
        widgets.gauge->SetValue(value);
    (maximum ? widgets.maximum : widgets.value)->setText(labelText);
}

void TForm1::clearCompression(const FunctionRow& row)
{
    chart::BarChart* chart = widgets(row).chart;
    chart->series()->Clear();
    // The title is reset from the look table along with the series.
    chart->setTitle(QString::fromLatin1(look::screenRow(row).saved.chart.title));
}

void TForm1::showCylinderParameter(const FunctionRow& row, int cylinder, const QString& text)
{
    // The cylinder number goes straight into the parameter name; for example, cylinder 3 sets
    // Cilindro_3.
    widgets(row).project->SetParam(QStringLiteral("Cilindro_%1").arg(cylinder), text);
}

void TForm1::showCylinders(const FunctionRow& row, const std::array<double, 6>& cylinders)
{
    // Exactly six values, one for each cylinder bar.
    look::setCylinderBars(*widgets(row).chart, cylinders);
}

// Named request handlers; each asks the controller for one row's saved test.
void TForm1::btnSavedAdblueClick() { Tester->requestSavedTest(tester::functionRow(u"SADB")); }
void TForm1::btnSavedFuelClick() { Tester->requestSavedTest(tester::functionRow(u"SFUE")); }
void TForm1::btnSavedCoolingClick() { Tester->requestSavedTest(tester::functionRow(u"SCOO")); }
void TForm1::btnSavedOilClick() { Tester->requestSavedTest(tester::functionRow(u"SOIL")); }
void TForm1::btnSavedHPClick() { Tester->requestSavedTest(tester::functionRow(u"SHPD")); }
void TForm1::btnSavedFSIClick() { Tester->requestSavedTest(tester::functionRow(u"SFSI")); }
void TForm1::btnSavedCompressionClick() { Tester->requestSavedTest(tester::functionRow(u"COM1")); }

// The exit button and the named exit handlers all come here, so hiding the screen always goes
// together with resuming the controller's polls.
void TForm1::closeSavedScreen(const FunctionRow& row)
{
    widgets(row).screen->hide();
    Tester->resumePolls();
}

void TForm1::btnExitSavedAdblueClick() { closeSavedScreen(tester::functionRow(u"SADB")); }
void TForm1::btnExitSavedFuelClick() { closeSavedScreen(tester::functionRow(u"SFUE")); }
void TForm1::btnExitSavedCoolingClick() { closeSavedScreen(tester::functionRow(u"SCOO")); }
void TForm1::btnExitSavedOilClick() { closeSavedScreen(tester::functionRow(u"SOIL")); }
void TForm1::btnExitSavedHPClick() { closeSavedScreen(tester::functionRow(u"SHPD")); }
void TForm1::btnExitSavedFsiClick() { closeSavedScreen(tester::functionRow(u"SFSI")); }
void TForm1::btnExitCompressionClick() { closeSavedScreen(tester::functionRow(u"COM1")); }
