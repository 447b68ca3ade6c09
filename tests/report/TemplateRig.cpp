/*
 * Provides the fixture for the layout tests: a table of seven shipped templates with their
 * expected geometry, and a rig that loads one template from the resources, builds a chart for it
 * and registers a named data connection that offers one graphic field and writes that chart as its
 * row. generate lays the template out with a case-insensitive parameter lookup and a connection
 * lookup among owner's children, and each row request increments rowRequests. Two helpers pick
 * items out of a generated page by text or by kind.
 */
#include "TemplateRig.h"

#include "ProgramCharts.h"
#include "report/ChartBridge.h"
#include "report/PageLayout.h"

// Index 0 is the compression case, marked by rowsY 0 and no saved test; the PressureTemplate suite
// relies on it being first.
const TemplateCase kTemplateCases[7] = {
    {"KRV52V1_Report", "COMPRESSION TEST", 0, {39.9, 104.1, 129.7, 76.2}, "PieChart", "RvCustomConnection1", nullptr, {409, 217}, 172.91},
    {"KRV52V1_HP_Report", "Common rail pressure test", 63.68, {40.0, 97.5, 133.7, 76.2}, "GraficoHP", "RvCustomConnection6", "SHPD", {285, 177}, 180.53},
    {"KRV52V1_AdBlue_Report", "AdBlue pressure test", 58.68, {37.5, 92.5, 133.7, 76.2}, "GraficoAdBlue", "RvCustomConnection2", "SADB", {285, 177}, 175.53},
    {"KRV52V1_Fuel_Report", "Fuel pressure test", 73.68, {37.5, 110.0, 133.7, 76.2}, "GraficoFuel", "RvCustomConnection3", "SFUE", {285, 177}, 193.03},
    {"KRV52V1_Cooling_Report", "Cooling pressure test", 73.68, {37.5, 110.0, 133.7, 76.2}, "GraficoCooling", "RvCustomConnection4", "SCOO", {285, 177}, 193.03},
    {"KRV52V1_Oil_Report", "Oil pressure test", 73.68, {37.5, 110.0, 133.7, 76.2}, "GraficoOil", "RvCustomConnection5", "SOIL", {285, 177}, 193.03},
    {"KRV52V1_FSI_Report", "High pressure petrol", 73.68, {37.5, 110.0, 133.7, 76.2}, "GraficoFSI", "RvCustomConnection7", "SFSI", {285, 177}, 193.03},
};

TemplateRig::TemplateRig(const TemplateCase& c)
    : report(report::ReportTemplate::load(QStringLiteral(":/reports/%1.json").arg(QLatin1String(c.design))))
{
    // The chart values mirror the texts samplePage passes, e.g. 12.3 for the first cylinder and
    // for the pressure.
    if (!c.savedTest) {
        chart = chartfixtures::compressionChart();
        chartfixtures::addCylinders(*chart, {12.3, 11.8, 12.5, 12.0, 0, 0});
    } else {
        chart = chartfixtures::savedChart(c.savedTest);
        chartfixtures::addPressures(*chart, 12.3, 18.7);
    }
    // Parented to owner, so that generate's lookup, which searches owner's children, can reach it.
    connection = new report::DataConnection(QString::fromLatin1(c.connection), &owner);
    const QString field = QString::fromLatin1(c.field);
    // field is captured by value because the local QString ends with the constructor.
    connection->OnGetCols = [field](report::DataConnection* con) {
        con->WriteField(field, report::DataType::Graphic, 30, QString(), QString());
    };
    connection->OnGetRow = [this](report::DataConnection* con) {
        ++rowRequests;
        report::WriteChartBlob(*con, *chart);
    };
}

// Keys compare case-insensitively, e.g. "presion" finds "Presion"; the first match in the map's
// order wins, and a missing name yields an empty string.
QString TemplateRig::paramOf(const QString& name) const
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

report::ReportPage TemplateRig::generate()
{
    report::PageLayout layout(
        report, [this](const QString& name) { return paramOf(name); },
        [this](const QString& name) { return owner.findChild<report::DataConnection*>(name); });
    return layout.layOut(0);
}

const report::PageItem* findText(const report::ReportPage& page, const QString& text)
{
    for (const report::PageItem& item : page.items) {
        if (item.kind == report::PageItem::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

QList<report::PageItem> itemsOf(const report::ReportPage& page, report::PageItem::Kind kind)
{
    QList<report::PageItem> items;
    for (const report::PageItem& item : page.items) {
        if (item.kind == kind)
            items.push_back(item);
    }
    return items;
}
