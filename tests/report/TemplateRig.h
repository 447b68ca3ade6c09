#pragma once

#include "chart/BarChart.h"
#include "KeptPictures.h"
#include "report/DataConnection.h"
#include "report/ReportPage.h"
#include "report/ReportTemplate.h"

#include <QMap>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <ostream>

// One shipped template and what it prints from.
struct TemplateCase {
    const char* design;
    const char* title;
    double rowsY;           // the pressure rows; 0 for the compression template's cylinder rows
    QRectF pictureBox;
    const char* field;      // the connection's field
    const char* connection;
    const char* savedTest;  // whose chart the connection delivers; nullptr: the compression chart
    QSize chartSize;        // the size of that chart in the main window
    double pictureBottom;   // where the picture ends, in mm
};

extern const TemplateCase kTemplateCases[7];

inline void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.design;
}

// A shipped template read from the program's resources, with parameters and one connection
// that delivers the main window's chart of the template, as the main window's connections do.
class TemplateRig {
public:
    explicit TemplateRig(const TemplateCase& c);

    report::ReportPage generate();
    QString paramOf(const QString& name) const;

    report::ReportTemplate report;
    QMap<QString, QString> params;
    std::unique_ptr<chart::BarChart> chart;
    QObject owner;
    report::DataConnection* connection = nullptr;
    int rowRequests = 0;
};

// Looks up generated items.
const report::PageItem* findText(const report::ReportPage& page, const QString& text);
QList<report::PageItem> itemsOf(const report::ReportPage& page, report::PageItem::Kind kind);
