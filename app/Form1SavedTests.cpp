// Saved tests and the compression test: the request buttons, the saved screens with their
// gauges and hidden charts, the replies, the report parameters and the close buttons.
#include "TForm1.h"

#include "BarChart.h"
#include "GradientGroupBox.h"
#include "ReportProject.h"
#include "Reply.h"
#include "SavedInstruments.h"
#include "ScreenLook.h"
#include "TextFormat.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct SavedSpec {
    const char* code;
    ui::GradientGroupBox* TForm1::*screen;
    const char* valueLabel;
    const char* maxLabel;
    std::unique_ptr<report::ReportProject> TForm1::*project;
    const char* printButton;
    void (TForm1::*printHandler)();
    const char* exitButton;
    void (TForm1::*exitHandler)();
    bool wholeBar; // the common rail reads whole bar, the others tenths
};

// In the order the replies are tested.
const SavedSpec kSaved[] = {
    {"SADB", &TForm1::GroupAdBlueSaved, "lblAdblueSaved", "lblAdBlueSavedMax", &TForm1::RvProject3,
     "btnPrintAdblue", &TForm1::btnPrintAdblueClick, "btnExitSavedAdblue", &TForm1::btnExitSavedAdblueClick, false},
    {"SFUE", &TForm1::GroupFuelSaved, "lblFuelSaved", "lblFuelSavedMax", &TForm1::RvProject4,
     "btnPrintFuel", &TForm1::btnPrintFuelClick, "btnExitSavedFuel", &TForm1::btnExitSavedFuelClick, false},
    {"SCOO", &TForm1::GroupSavedCooling, "lblSavedCooling", "lblSavedCoolingMax", &TForm1::RvProject5,
     "btnPrintSavedCooling", &TForm1::btnPrintSavedCoolingClick, "btnExitSavedCooling",
     &TForm1::btnExitSavedCoolingClick, false},
    {"SOIL", &TForm1::GroupSavedOil, "lblSavedOil", "lblSavedOilMax", &TForm1::RvProject7,
     "btnPrintSavedOil", &TForm1::btnPrintSavedOilClick, "btnExitSavedOil", &TForm1::btnExitSavedOilClick, false},
    {"SHPD", &TForm1::GroupSavedHP, "lblSavedHP", "lblSavedHPMax", &TForm1::RvProject2,
     "btnPrintHP", &TForm1::btnPrintHPClick, "btnExitSavedHP", &TForm1::btnExitSavedHPClick, true},
    {"SFSI", &TForm1::GroupSavedFsi, "lblSavedFsi", "lblSavedFsiMax", &TForm1::RvProject8,
     "btnPrintSavedFsi", &TForm1::btnPrintSavedFsiClick, "btnExitSavedFsi", &TForm1::btnExitSavedFsiClick, false},
};
static_assert(std::size(kSaved) == look::kSavedScreenCount);

const char* const kCylinderTexts[6] = {"Cylinder nº 1..: ", "Cylinder nº 2..: ", "Cylinder nº 3..: ",
                                       "Cylinder nº 4..: ", "Cylinder nº 5..: ", "Cylinder nº 6..: "};

QPushButton* makeExitButton(QWidget* screen, const char* name, int top)
{
    auto* button = new QPushButton(QStringLiteral("X"), screen);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(17, top, 41, 39);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

void TForm1::createSavedScreens()
{
    for (size_t i = 0; i < std::size(kSaved); ++i) {
        const SavedSpec& row = kSaved[i];
        QWidget* screen = this->*row.screen;
        SavedScreenWidgets& widgets = saved_[i];
        const QString code = QString::fromLatin1(row.code);

        const look::SavedInstrument& instrument = look::savedInstrument(code);
        widgets.gauge = look::makeSavedGauge(instrument, screen);

        widgets.value = look::makeLabel(screen, row.valueLabel, "", 37, Qt::AlignRight, QRect(296, 86, 176, 45));
        widgets.maximum = look::makeLabel(screen, row.maxLabel, "", 37, Qt::AlignRight, QRect(296, 137, 176, 45));

        auto* print = new QPushButton(QStringLiteral("Print"), screen);
        print->setObjectName(QString::fromLatin1(row.printButton));
        print->setGeometry(344, 200, 81, 25);
        onClick(print, row.printHandler);

        onClick(makeExitButton(screen, row.exitButton, code == QLatin1String("SHPD") ? 20 : 11),
                row.exitHandler);

        // Never shown: it exists to be drawn into the report.
        auto* chart = look::makeSavedChart(instrument, this);
        chart->hide();
        widgets.chart = chart;
    }

    chart1 = look::makeCompressionChart(GroupCompression);

    auto* print = new QPushButton(QStringLiteral("Print"), GroupCompression);
    print->setObjectName(QStringLiteral("btnPrintCompression"));
    print->setGeometry(49, 240, 90, 25);
    onClick(print, &TForm1::btnPrintCompressionClick);
    onClick(makeExitButton(GroupCompression, "btnExitCompression", 11), &TForm1::btnExitCompressionClick);
}

void TForm1::RequestSavedTest(const QString& code, const QString& logLine)
{
    Timer1->stop();
    Timer2->stop();
    CurrentCommand = QStringLiteral("KRV52_") + code + QLatin1Char('|');
    if (!logLine.isEmpty())
        WriteMemo1(logLine);
    UsbSend(CurrentCommand);
}

void TForm1::btnSavedAdblueClick() { RequestSavedTest(QStringLiteral("SADB"), QStringLiteral("Requesting AdBlue data...")); }
void TForm1::btnSavedFuelClick() { RequestSavedTest(QStringLiteral("SFUE"), QStringLiteral("Requesting Fuel data...")); }
void TForm1::btnSavedCoolingClick() { RequestSavedTest(QStringLiteral("SCOO"), QStringLiteral("Requesting Cooling data...")); }
void TForm1::btnSavedOilClick() { RequestSavedTest(QStringLiteral("SOIL"), QString()); }
void TForm1::btnSavedHPClick() { RequestSavedTest(QStringLiteral("SHPD"), QStringLiteral("Requesting Common Rail data...")); }
void TForm1::btnSavedFSIClick() { RequestSavedTest(QStringLiteral("SFSI"), QStringLiteral("Requesting FSI data...")); }
void TForm1::btnSavedCompressionClick() { RequestSavedTest(QStringLiteral("COM1"), QStringLiteral("Requesting Compression data...")); }

bool TForm1::SavedTestReply(const QString& reply, const QString& code)
{
    const size_t index = look::rowOf(kSaved, code);
    if (index == std::size(kSaved))
        return false;
    const SavedSpec& row = kSaved[index];
    SavedScreenWidgets& widgets = saved_[index];
    report::ReportProject& project = *(this->*row.project);
    const QString valueFormat = row.wholeBar ? QStringLiteral("%4.0f Bar") : QStringLiteral("%4.1f Bar");
    const QString maxFormat = row.wholeBar ? QStringLiteral("%4.0f Max") : QStringLiteral("%4.1f Max");
    const QString reportFormat = row.wholeBar ? QStringLiteral("%4.0f Bar") : QStringLiteral("%4.1n Bar");
    const auto scaled = [&](int from) {
        const qint32 n = reply::decimalField(reply, from, from + 3);
        return row.wholeBar ? double(n) : double(n) / 10;
    };

    widgets.chart->series()->Clear();
    CurrentFunction = reply::field(reply, 7, 10);
    lblFuncion->setText(CurrentFunction);
    WriteMemo1(CurrentFunction);
    if (ActiveScreen != CurrentFunction)
        ActivarPantalla(CurrentFunction);

    const double value = scaled(12);
    widgets.chart->series()->AddBar(value, QLatin1String(look::kPressureBar));
    project.SetParam(QStringLiteral("Presion"), text::Format(reportFormat, {(long double)value}));
    widgets.gauge->SetValue(value);
    widgets.value->setText(text::Format(valueFormat, {(long double)value}));

    const double maximum = scaled(17);
    widgets.chart->series()->AddBar(maximum, QLatin1String(look::kMaximumBar));
    project.SetParam(QStringLiteral("Presion_Maxima"), text::Format(reportFormat, {(long double)maximum}));
    widgets.gauge->externalHand()->SetValue(maximum);
    widgets.maximum->setText(text::Format(maxFormat, {(long double)maximum}));
    return true;
}

void TForm1::CompressionReply(const QString& reply)
{
    CurrentFunction = reply::field(reply, 7, 10);
    lblFuncion->setText(CurrentFunction);
    WriteMemo1(CurrentFunction);
    if (ActiveScreen != CurrentFunction)
        ActivarPantalla(CurrentFunction);

    WriteMemo1(QStringLiteral(" "));
    WriteMemo1(QStringLiteral("Engine compression"));
    WriteMemo1(QStringLiteral(" "));
    for (int n = 1; n <= 6; ++n) {
        WriteMemo1(QString::fromUtf8(kCylinderTexts[n - 1]) + reply::field(reply, 5 * n + 7, 5 * n + 9) +
                   QLatin1Char(',') + reply::field(reply, 5 * n + 10, 5 * n + 10) + QStringLiteral(" Bar"));
    }
    WriteMemo1(QStringLiteral(" "));

    chart1->series()->Clear();
    chart1->setTitle(QStringLiteral("Engine compression"));
    for (int n = 1; n <= 6; ++n) {
        CylinderValues[size_t(n - 1)] = double(reply::decimalField(reply, 5 * n + 7, 5 * n + 10)) / 10;
        RvProject1->SetParam(QStringLiteral("Cilindro_%1").arg(n),
                             text::Format(QStringLiteral("Cylinder # %1u: %4.1n Bar"),
                                          {qint64(n), (long double)CylinderValues[size_t(n - 1)]}));
    }
    look::setCylinderBars(*chart1, CylinderValues);
}

void TForm1::CloseSavedScreen(QWidget* screen)
{
    screen->hide();
    Timer1->start();
    Timer2->start();
}

void TForm1::btnExitSavedAdblueClick() { CloseSavedScreen(GroupAdBlueSaved); }
void TForm1::btnExitSavedFuelClick() { CloseSavedScreen(GroupFuelSaved); }
void TForm1::btnExitSavedCoolingClick() { CloseSavedScreen(GroupSavedCooling); }
void TForm1::btnExitSavedOilClick() { CloseSavedScreen(GroupSavedOil); }
void TForm1::btnExitSavedHPClick() { CloseSavedScreen(GroupSavedHP); }
void TForm1::btnExitSavedFsiClick() { CloseSavedScreen(GroupSavedFsi); }
void TForm1::btnExitCompressionClick() { CloseSavedScreen(GroupCompression); }
