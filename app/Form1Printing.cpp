// Printing: the print operation of the saved screens, the report engine, its PDF renderer and
// the data connections through which the templates get the charts.
#include "TForm1.h"

#include "BarChart.h"
#include "ChartBridge.h"
#include "DataConnection.h"
#include "PdfRenderer.h"
#include "ReportProject.h"
#include "ReportSystem.h"

// The templates live in the app library; naming their resource keeps the linker from dropping it.
static void initReportTemplates()
{
    Q_INIT_RESOURCE(reports);
}

namespace {

using Detail = TesterSettings::Detail;

struct DetailVariable {
    Detail detail;
    QString TForm1::*variable;
};

// Read in this order on every print.
const DetailVariable kDetailVariables[] = {
    {Detail::Vin, &TForm1::CustomerVin},
    {Detail::Brand, &TForm1::CustomerBrand},
    {Detail::Model, &TForm1::CustomerModel},
    {Detail::Plate, &TForm1::CustomerPlate},
    {Detail::Name, &TForm1::CustomerName},
    {Detail::Surname, &TForm1::CustomerSurname},
    {Detail::WorkshopName, &TForm1::WorkshopName},
    {Detail::WorkshopAddress1, &TForm1::WorkshopAddress1},
    {Detail::WorkshopAddress2, &TForm1::WorkshopAddress2},
    {Detail::WorkshopWebsite, &TForm1::WorkshopWebsite},
    {Detail::WorkshopPhone, &TForm1::WorkshopPhone},
    {Detail::WorkshopEmail, &TForm1::WorkshopEmail},
};

struct TemplateSpec {
    std::unique_ptr<report::ReportProject> TForm1::*project;
    const char* design;
};

const TemplateSpec kTemplates[] = {
    {&TForm1::RvProject1, "KRV52V1_Report"},      {&TForm1::RvProject2, "KRV52V1_HP_Report"},
    {&TForm1::RvProject3, "KRV52V1_AdBlue_Report"}, {&TForm1::RvProject4, "KRV52V1_Fuel_Report"},
    {&TForm1::RvProject5, "KRV52V1_Cooling_Report"}, {&TForm1::RvProject7, "KRV52V1_Oil_Report"},
    {&TForm1::RvProject8, "KRV52V1_FSI_Report"},
};

using ConnectionHandler = void (TForm1::*)(report::DataConnection*);

struct ConnectionSpec {
    report::DataConnection* TForm1::*member;
    const char* name;
    ConnectionHandler getCols;
    ConnectionHandler getRow;
};

const ConnectionSpec kConnections[] = {
    {&TForm1::RvCustomConnection1, "RvCustomConnection1", &TForm1::RvCustomConnection1GetCols, &TForm1::RvCustomConnection1GetRow},
    {&TForm1::RvCustomConnection2, "RvCustomConnection2", &TForm1::RvCustomConnection2GetCols, &TForm1::RvCustomConnection2GetRow},
    {&TForm1::RvCustomConnection3, "RvCustomConnection3", &TForm1::RvCustomConnection3GetCols, &TForm1::RvCustomConnection3GetRow},
    {&TForm1::RvCustomConnection4, "RvCustomConnection4", &TForm1::RvCustomConnection4GetCols, &TForm1::RvCustomConnection4GetRow},
    {&TForm1::RvCustomConnection5, "RvCustomConnection5", &TForm1::RvCustomConnection5GetCols, &TForm1::RvCustomConnection5GetRow},
    {&TForm1::RvCustomConnection6, "RvCustomConnection6", &TForm1::RvCustomConnection6GetCols, &TForm1::RvCustomConnection6GetRow},
    {&TForm1::RvCustomConnection7, "RvCustomConnection7", &TForm1::RvCustomConnection7GetCols, &TForm1::RvCustomConnection7GetRow},
};

void writeGraphicColumn(report::DataConnection* connection, const char* field)
{
    connection->WriteField(QString::fromLatin1(field), report::DataType::Graphic, 30, QString(), QString());
}

void writeChart(report::DataConnection* connection, const QObject& window, const char* chartName)
{
    const auto* chart = window.findChild<chart::BarChart*>(QString::fromLatin1(chartName));
    if (!chart)
        throw std::logic_error(std::string("no chart ") + chartName);
    report::WriteChartBlob(*connection, *chart);
}

} // namespace

void TForm1::createReportComponents()
{
    initReportTemplates();

    RvSystem1 = new report::ReportSystem(this);
    RvSystem1->TitleSetup = QStringLiteral("Output Options");
    RvSystem1->TitleStatus = QStringLiteral("Report Status");
    RvSystem1->TitlePreview = QStringLiteral("Report Preview");
    using report::Setup;
    RvSystem1->SystemSetups = Setup::AllowSetup | Setup::AllowCopies | Setup::AllowCollate | Setup::AllowDuplex
                            | Setup::AllowDestPreview | Setup::AllowDestPrinter | Setup::AllowPrinterSetup;
    using report::Option;
    RvSystem1->SystemOptions = Option::ShowStatus | Option::AllowPrintFromPreview | Option::AllowSaveFromPreview;
    RvSystem1->DefaultDest = report::Destination::Preview;
    RvSystem1->SystemFiler.StatusFormat = QStringLiteral("Generating page %p");
    RvSystem1->SystemPreview.FormWidth = 1000;
    RvSystem1->SystemPreview.FormHeight = 700;
    RvSystem1->SystemPreview.ZoomFactor = 100;
    RvSystem1->SystemPreview.ShadowDepth = 5;
    RvSystem1->SystemPrinter.StatusFormat = QStringLiteral("Printing page %p");
    RvSystem1->SystemPrinter.Title = QStringLiteral("Rave Report");
    RvSystem1->SystemPrinter.ScaleX = 100;
    RvSystem1->SystemPrinter.ScaleY = 100;
    RvRenderPDF1 = std::make_shared<report::PdfRenderer>(*RvSystem1);

    for (const ConnectionSpec& row : kConnections) {
        auto* connection = new report::DataConnection(QString::fromLatin1(row.name), this);
        connection->OnGetCols = [this, handler = row.getCols](report::DataConnection* c) { (this->*handler)(c); };
        connection->OnGetRow = [this, handler = row.getRow](report::DataConnection* c) { (this->*handler)(c); };
        this->*row.member = connection;
    }
    for (const TemplateSpec& row : kTemplates) {
        report::ReportProject& project = *(this->*row.project);
        project.setTemplateFile(QStringLiteral(":/reports/%1.json").arg(QLatin1String(row.design)));
        project.setEngine(RvSystem1);
        project.setConnectionOwner(this);
    }
}

void TForm1::PrintReport(report::ReportProject& project)
{
    const TesterSettings settings = settingsFile();
    for (const DetailVariable& row : kDetailVariables)
        this->*row.variable = settings.detail(row.detail);

    project.SetParam(QStringLiteral("VIN"), QStringLiteral("VIN: ") + CustomerVin);
    project.SetParam(QStringLiteral("Brand"), QStringLiteral("Brand: ") + CustomerBrand);
    project.SetParam(QStringLiteral("Model"), QStringLiteral("Model: ") + CustomerModel);
    project.SetParam(QStringLiteral("Plate"), QStringLiteral("Plate: ") + CustomerPlate);
    project.SetParam(QStringLiteral("Name"), QStringLiteral("Name: ") + CustomerName + QLatin1Char(' ') + CustomerSurname);
    project.SetParam(QStringLiteral("Workshop_Name"), WorkshopName);
    project.SetParam(QStringLiteral("Workshop_Address1"), WorkshopAddress1);
    project.SetParam(QStringLiteral("Workshop_Address2"), WorkshopAddress2);
    project.SetParam(QStringLiteral("Workshop_Website"), WorkshopWebsite);
    project.SetParam(QStringLiteral("Workshop_Phone"), WorkshopPhone);
    project.SetParam(QStringLiteral("Workshop_Email"), WorkshopEmail);
    if (OemBrand == TesterSettings::Edition::Velko)
        project.SetParam(QStringLiteral("Logotipo"), QStringLiteral("Velko"));

    project.Open();
    project.Execute();
    project.Close();
}

void TForm1::btnPrintCompressionClick() { PrintReport(*RvProject1); }
void TForm1::btnPrintHPClick() { PrintReport(*RvProject2); }
void TForm1::btnPrintAdblueClick() { PrintReport(*RvProject3); }
void TForm1::btnPrintFuelClick() { PrintReport(*RvProject4); }
void TForm1::btnPrintSavedCoolingClick() { PrintReport(*RvProject5); }
void TForm1::btnPrintSavedOilClick() { PrintReport(*RvProject7); }
void TForm1::btnPrintSavedFsiClick() { PrintReport(*RvProject8); }

void TForm1::RvCustomConnection1GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "PieChart"); }
void TForm1::RvCustomConnection2GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoAdBlue"); }
void TForm1::RvCustomConnection3GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoFuel"); }
void TForm1::RvCustomConnection4GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoCooling"); }
void TForm1::RvCustomConnection5GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoOil"); }
void TForm1::RvCustomConnection6GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoHP"); }
void TForm1::RvCustomConnection7GetCols(report::DataConnection* Connection) { writeGraphicColumn(Connection, "GraficoFSI"); }

void TForm1::RvCustomConnection1GetRow(report::DataConnection* Connection) { report::WriteChartBlob(*Connection, *chart1); }
void TForm1::RvCustomConnection2GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart2"); }
void TForm1::RvCustomConnection3GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart3"); }
void TForm1::RvCustomConnection4GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart4"); }
void TForm1::RvCustomConnection5GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart5"); }
void TForm1::RvCustomConnection6GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart6"); }
void TForm1::RvCustomConnection7GetRow(report::DataConnection* Connection) { writeChart(Connection, *this, "Chart7"); }
