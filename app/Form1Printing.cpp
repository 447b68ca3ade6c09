// Printing: the print operation of the saved screens, the report engine, its PDF renderer and
// the data connections through which the templates get the charts.
#include "TForm1.h"

#include "chart/BarChart.h"
#include "look/ScreenTable.h"
#include "report/ChartBridge.h"
#include "report/DataConnection.h"
#include "report/PdfRenderer.h"
#include "report/ReportProject.h"
#include "report/ReportSystem.h"

using tester::functionRow;

// The templates live in the app library; naming their resource keeps the linker from dropping it.
static void initReportTemplates()
{
    Q_INIT_RESOURCE(reports);
}

void TForm1::createReportComponents()
{
    // Called before any project is made, so the :/reports templates are registered when a project
    // loads one.
    initReportTemplates();

    // The report system is parented to the window, and every project's engine points to it.
    RvSystem1 = new report::ReportSystem(this);
    RvSystem1->TitleSetup = QStringLiteral("Output Options");
    RvSystem1->TitleStatus = QStringLiteral("Report Status");
    RvSystem1->TitlePreview = QStringLiteral("Report Preview");
    using report::Setup;
    // The user may choose copies, collation, duplex, printer setup, and preview or printer as the
    // destination; output starts in preview.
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
    // Kept as a member so the renderer, built on the report system, lives as long as the window.
    RvRenderPDF1 = std::make_shared<report::PdfRenderer>(*RvSystem1);

    // print reaches the row's project without a check, so any row that has a print button must
    // pass this test.
    for (const tester::FunctionRow& row : tester::functionTable()) {
        if (row.hasSavedScreen())
            createReport(row);
    }
}

void TForm1::createReport(const tester::FunctionRow& row)
{
    const look::Report& settings = look::screenRow(row).report;
    // Each connection belongs to the window and serves one row: the columns call declares the
    // graphic field, and the row call writes the chart picture.
    auto* connection = new report::DataConnection(QString::fromLatin1(settings.connection), this);
    // row is captured by reference, so it must stay valid for as long as the connection can call
    // back.
    connection->OnGetCols = [this, &row](report::DataConnection* c) { writeGraphicColumn(c, row); };
    connection->OnGetRow = [this, &row](report::DataConnection* c) { writeChart(c, row); };

    auto project = std::make_unique<report::ReportProject>(QString::fromLatin1(settings.project));
    // The template file comes from the design name; for example, a design named abc gives
    // :/reports/abc.json.
    project->setTemplateFile(QStringLiteral(":/reports/%1.json").arg(QLatin1String(settings.design)));
    project->setEngine(RvSystem1);
    // Points the project at the window, under which the connections above were created.
    project->setConnectionOwner(this);
    // Stored in the row's widgets; showSavedField and showCylinderParameter set parameters on it
    // before it is printed.
    widgets(row).project = std::move(project);
}

void TForm1::PrintReport(report::ReportProject& project)
{
    // Details are read from the settings file before the parameters are filled, so a change to the
    // stored details shows on the next print.
    readDetails();
    project.SetParam(QStringLiteral("VIN"), QStringLiteral("VIN: ") + CustomerVin);
    project.SetParam(QStringLiteral("Brand"), QStringLiteral("Brand: ") + CustomerBrand);
    project.SetParam(QStringLiteral("Model"), QStringLiteral("Model: ") + CustomerModel);
    project.SetParam(QStringLiteral("Plate"), QStringLiteral("Plate: ") + CustomerPlate);
    // Joins first name and surname with one space; an empty surname leaves a trailing space.
    project.SetParam(QStringLiteral("Name"), QStringLiteral("Name: ") + CustomerName + QLatin1Char(' ') + CustomerSurname);
    project.SetParam(QStringLiteral("Workshop_Name"), WorkshopName);
    project.SetParam(QStringLiteral("Workshop_Address1"), WorkshopAddress1);
    project.SetParam(QStringLiteral("Workshop_Address2"), WorkshopAddress2);
    project.SetParam(QStringLiteral("Workshop_Website"), WorkshopWebsite);
    project.SetParam(QStringLiteral("Workshop_Phone"), WorkshopPhone);
    project.SetParam(QStringLiteral("Workshop_Email"), WorkshopEmail);
    // Logotipo is set only for the Velko edition; for other editions this parameter is not set
    // here.
    if (OemBrand == Edition::Velko)
        project.SetParam(QStringLiteral("Logotipo"), QStringLiteral("Velko"));

    project.Open();
    project.Execute();
    project.Close();
}

void TForm1::print(const tester::FunctionRow& row)
{
    // The row must have a project, which createReport makes.
    PrintReport(*widgets(row).project);
}

void TForm1::readDetails()
{
    using Detail = TesterSettings::Detail;
    // Read anew on every print.
    const struct {
        Detail detail;
        QString* variable;
    } details[] = {
        {Detail::Vin, &CustomerVin},
        {Detail::Brand, &CustomerBrand},
        {Detail::Model, &CustomerModel},
        {Detail::Plate, &CustomerPlate},
        {Detail::Name, &CustomerName},
        {Detail::Surname, &CustomerSurname},
        {Detail::WorkshopName, &WorkshopName},
        {Detail::WorkshopAddress1, &WorkshopAddress1},
        {Detail::WorkshopAddress2, &WorkshopAddress2},
        {Detail::WorkshopWebsite, &WorkshopWebsite},
        {Detail::WorkshopPhone, &WorkshopPhone},
        {Detail::WorkshopEmail, &WorkshopEmail},
    };
    const TesterSettings::Details stored = settingsFile().details();
    for (const auto& row : details)
        *row.variable = stored[std::size_t(row.detail)];
}

void TForm1::writeGraphicColumn(report::DataConnection* connection, const tester::FunctionRow& row)
{
    // Declares the row's single column: the graphic field named in its look table.
    connection->WriteField(QString::fromLatin1(look::screenRow(row).report.graphicField), report::DataType::Graphic, 30,
                           QString(), QString());
}

void TForm1::writeChart(report::DataConnection* connection, const tester::FunctionRow& row)
{
    // Writes the row's chart as the picture blob; the chart must be filled before printing, by
    // showSavedField or showCylinders.
    report::WriteChartBlob(*connection, *widgets(row).chart);
}

// Named print handlers, one for each report row, all going through print.
void TForm1::btnPrintCompressionClick() { print(functionRow(u"COM1")); }
void TForm1::btnPrintHPClick() { print(functionRow(u"SHPD")); }
void TForm1::btnPrintAdblueClick() { print(functionRow(u"SADB")); }
void TForm1::btnPrintFuelClick() { print(functionRow(u"SFUE")); }
void TForm1::btnPrintSavedCoolingClick() { print(functionRow(u"SCOO")); }
void TForm1::btnPrintSavedOilClick() { print(functionRow(u"SOIL")); }
void TForm1::btnPrintSavedFsiClick() { print(functionRow(u"SFSI")); }

// Named GetCols handlers for the seven connections, each tied to one row code: 1 COM1, 2 SADB, 3
// SFUE, 4 SCOO, 5 SOIL, 6 SHPD, 7 SFSI.
void TForm1::RvCustomConnection1GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"COM1"));
}

void TForm1::RvCustomConnection2GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SADB"));
}

void TForm1::RvCustomConnection3GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SFUE"));
}

void TForm1::RvCustomConnection4GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SCOO"));
}

void TForm1::RvCustomConnection5GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SOIL"));
}

void TForm1::RvCustomConnection6GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SHPD"));
}

void TForm1::RvCustomConnection7GetCols(report::DataConnection* Connection)
{
    writeGraphicColumn(Connection, functionRow(u"SFSI"));
}

// GetRow counterparts, with the same connection numbers mapped to the same rows as the GetCols
// handlers.
void TForm1::RvCustomConnection1GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"COM1"));
}

void TForm1::RvCustomConnection2GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SADB"));
}

void TForm1::RvCustomConnection3GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SFUE"));
}

void TForm1::RvCustomConnection4GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SCOO"));
}

void TForm1::RvCustomConnection5GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SOIL"));
}

void TForm1::RvCustomConnection6GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SHPD"));
}

void TForm1::RvCustomConnection7GetRow(report::DataConnection* Connection)
{
    writeChart(Connection, functionRow(u"SFSI"));
}
