// Saved tests and the compression test: the request buttons, the saved screens with their
// gauges and hidden charts, the replies, the report parameters and the close buttons.
#include "TForm1.h"

#include "AngularGauge.h"
#include "BarChart.h"
#include "GradientGroupBox.h"
#include "ReportProject.h"
#include "Reply.h"
#include "ScreenLook.h"
#include "TextFormat.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct SavedSpec {
    const char* code;
    ui::GradientGroupBox* TForm1::*screen;
    const char* gauge;
    const char* maxHand;
    const char* caption;
    double maximum;
    int majorTicks;
    bool peakHand;
    const char* valueLabel;
    const char* maxLabel;
    const char* chart;
    const char* series;
    const char* chartTitle;
    std::unique_ptr<report::ReportProject> TForm1::*project;
    const char* printButton;
    void (TForm1::*printHandler)();
    const char* exitButton;
    void (TForm1::*exitHandler)();
    bool wholeBar; // the common rail reads whole bar, the others tenths
};

// In the order the replies are tested.
const SavedSpec kSaved[] = {
    {"SADB", &TForm1::GroupAdBlueSaved, "GaugeAdblueSaved", "GaugeAdblueSavedMax", "AdBlue pressure", 30, 7, true,
     "lblAdblueSaved", "lblAdBlueSavedMax", "Chart2", "Series2", "AdBlue pressure", &TForm1::RvProject3,
     "btnPrintAdblue", &TForm1::btnPrintAdblueClick, "btnExitSavedAdblue", &TForm1::btnExitSavedAdblueClick, false},
    {"SFUE", &TForm1::GroupFuelSaved, "GaugeFuelSaved", "GaugeFuelSavedMax", "Fuel Pressure", 30, 7, false,
     "lblFuelSaved", "lblFuelSavedMax", "Chart3", "HorizBarSeries1", "Fuel pressure", &TForm1::RvProject4,
     "btnPrintFuel", &TForm1::btnPrintFuelClick, "btnExitSavedFuel", &TForm1::btnExitSavedFuelClick, false},
    {"SCOO", &TForm1::GroupSavedCooling, "GaugeSavedCooling", "GaugeSavedCoolingMax", "Cooling pressure", 30, 7,
     true, "lblSavedCooling", "lblSavedCoolingMax", "Chart4", "HorizBarSeries2", "Cooling pressure",
     &TForm1::RvProject5, "btnPrintSavedCooling", &TForm1::btnPrintSavedCoolingClick, "btnExitSavedCooling", &TForm1::btnExitSavedCoolingClick,
     false},
    {"SOIL", &TForm1::GroupSavedOil, "GaugeSavedOil", "GaugeSavedOilMax", "Oil pressure", 30, 7, true,
     "lblSavedOil", "lblSavedOilMax", "Chart5", "HorizBarSeries3", "Oil pressure", &TForm1::RvProject7,
     "btnPrintSavedOil", &TForm1::btnPrintSavedOilClick, "btnExitSavedOil", &TForm1::btnExitSavedOilClick, false},
    {"SHPD", &TForm1::GroupSavedHP, "GaugeSavedHP", "GaugeSavedHPMax", "Common\r\nRail", 2000, 9, true,
     "lblSavedHP", "lblSavedHPMax", "Chart6", "HorizBarSeries4", "Common rail pressure", &TForm1::RvProject2,
     "btnPrintHP", &TForm1::btnPrintHPClick, "btnExitSavedHP", &TForm1::btnExitSavedHPClick, true},
    {"SFSI", &TForm1::GroupSavedFsi, "GaugeSavedFsi", "GaugeSavedFsiMax", "High Pressure\r\nPetrol", 300, 7, true,
     "lblSavedFsi", "lblSavedFsiMax", "Chart7", "HorizBarSeries5", "FSI pressure", &TForm1::RvProject8,
     "btnPrintSavedFsi", &TForm1::btnPrintSavedFsiClick, "btnExitSavedFsi", &TForm1::btnExitSavedFsiClick, false},
};
static_assert(std::size(kSaved) == 6);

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

QFont boldPixelFont(int pixelHeight)
{
    QFont font(look::kReportFamily);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

} // namespace

void TForm1::createSavedScreens()
{
    for (size_t i = 0; i < std::size(kSaved); ++i) {
        const SavedSpec& row = kSaved[i];
        QWidget* screen = this->*row.screen;
        SavedScreenWidgets& widgets = saved_[i];
        const QString code = QString::fromLatin1(row.code);

        auto* gauge = new instruments::AngularGauge(screen);
        gauge->setObjectName(QString::fromLatin1(row.gauge));
        gauge->setGeometry(62, 18, 223, 233);
        gauge->setScale(0, row.maximum);
        gauge->setMajorTickCount(row.majorTicks);
        gauge->setMinorTickCount(4);
        gauge->setCaption(QString::fromLatin1(row.caption));
        if (code == QLatin1String("SADB"))
            gauge->setRanges({{0.134, look::kYellow}, {0.066, look::kGreen}, {0.8, look::kRed}});
        else if (code == QLatin1String("SHPD"))
            gauge->setRanges(look::commonRailArcs());
        if (code == QLatin1String("SFSI")) {
            QFont font = gauge->captionFont();
            font.setBold(false);
            if (font.pixelSize() > 0)
                font.setPixelSize(font.pixelSize() - 1);
            else
                font.setPointSizeF(font.pointSizeF() - 1);
            gauge->setCaptionFont(font);
        }
        if (row.peakHand)
            gauge->addPeakHand(QString::fromLatin1(row.gauge) + QStringLiteral("Peak"), 2000);
        gauge->addExternalHand(QString::fromLatin1(row.maxHand));
        widgets.gauge = gauge;

        widgets.value = look::makeLabel(screen, row.valueLabel, "", 37, Qt::AlignRight, QRect(296, 86, 176, 45));
        widgets.maximum = look::makeLabel(screen, row.maxLabel, "", 37, Qt::AlignRight, QRect(296, 137, 176, 45));

        auto* print = new QPushButton(QStringLiteral("Print"), screen);
        print->setObjectName(QString::fromLatin1(row.printButton));
        print->setGeometry(344, 200, 81, 25);
        onClick(print, row.printHandler);

        onClick(makeExitButton(screen, row.exitButton, code == QLatin1String("SHPD") ? 20 : 11),
                row.exitHandler);

        // Never shown: it exists to be drawn into the report.
        auto* chart = new chart::BarChart(this);
        chart->setObjectName(QString::fromLatin1(row.chart));
        chart->series()->setObjectName(QString::fromLatin1(row.series));
        chart->resize(285, 177);
        chart->setTitle(QString::fromLatin1(row.chartTitle));
        chart->setFontFamily(look::kReportFamily);
        chart->setView3D(true);
        chart->setBarThickness(0.7);
        chart->setMarksConnected(true);
        chart->hide();
        widgets.chart = chart;
    }

    chart1 = new chart::BarChart(GroupCompression);
    chart1->setObjectName(QStringLiteral("chart1"));
    chart1->series()->setObjectName(QStringLiteral("Series1"));
    chart1->setGeometry(75, 15, 409, 217);
    chart1->setTitle(QStringLiteral("Engine compression"));
    chart1->setTitleFont(boldPixelFont(15));
    chart1->setFontFamily(look::kReportFamily);
    chart1->setView3D(true);
    chart1->setBarThickness(0.6);
    chart1->setMarksConnected(false);
    chart::AxisSettings slotAxis;
    slotAxis.automatic = false;
    slotAxis.minimum = 0;
    slotAxis.maximum = 5;
    slotAxis.step = 1;
    slotAxis.labelFont = boldPixelFont(13);
    slotAxis.marginBelowPx = 11;
    slotAxis.marginAbovePx = 10;
    chart1->setVerticalAxis(slotAxis);
    chart::AxisSettings values;
    values.automatic = true;
    values.step = 1;
    values.roundMaximumToStep = true;
    values.labelFont = boldPixelFont(12);
    chart1->setHorizontalAxis(values);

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
    widgets.chart->series()->AddBar(value, QStringLiteral("Pressure "));
    project.SetParam(QStringLiteral("Presion"), text::Format(reportFormat, {(long double)value}));
    widgets.gauge->SetValue(value);
    widgets.value->setText(text::Format(valueFormat, {(long double)value}));

    const double maximum = scaled(17);
    widgets.chart->series()->AddBar(maximum, QStringLiteral("Max. Pressure "));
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
    for (int n = 6; n >= 1; --n)
        chart1->series()->AddBar(CylinderValues[size_t(n - 1)], QStringLiteral("Cyl # %1").arg(n));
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
