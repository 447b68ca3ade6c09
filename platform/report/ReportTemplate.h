#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QJsonObject;

namespace report {

enum class ElementKind {
    Rectangle,      // box filled with `fill`, outlined with `penPx` (0: no outline)
    HLine,          // from (x, y) along w
    VLine,          // from (x, y) along h
    Text,           // fixed `text`, never cut
    DataText,       // the value of `dataField`; cut from its end to fit w when `truncate`
    MetaFile,       // the picture read from `dataField` of data view `dataView`
    Bitmap,         // the template's own `image`
    MirrorSection,  // a section of a global page, chosen by the value of `dataField`
};

enum class TextAlign { Left, Center, Right };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
};

struct MirrorEntry {
    QString value;
    QString section;    // "GlobalPage1.Section1"
};

// One element of a page or section. Positions and sizes in millimetres from the top-left
// corner of the sheet (of the section, inside a section).
struct TemplateElement {
    ElementKind kind = ElementKind::Rectangle;
    QString name;
    QRectF box;
    QColor fill = Qt::white;
    int penPx = 2;
    QString text;
    QString dataField;
    QString dataView;
    FontSpec font;
    TextAlign align = TextAlign::Left;
    bool truncate = false;
    QImage image;
    QList<MirrorEntry> mirrors;
    bool compareCase = false;
};

struct TemplateSection {
    QString name;
    QList<TemplateElement> elements;
};

// A printed page holds elements; a global page never prints by itself and holds sections.
struct TemplatePage {
    QString name;
    QList<TemplateElement> elements;
    QList<TemplateSection> sections;
};

struct DataViewSpec {
    QString name;
    QString connection;     // component name of the program's data connection
};

// A report template: one report whose pages print in order, the global pages it mirrors from
// and the data views it reads. Templates are data (JSON); see app/reports/README.md.
struct ReportTemplate {
    QString design;
    QString report;
    QString paper;          // "A4"
    QSizeF paperMm;
    QList<TemplatePage> pages;
    QList<TemplatePage> globalPages;
    QList<DataViewSpec> dataViews;

    // Reads a template; pictures are found beside `fileName`. Throws ReportError naming the
    // file and what is wrong.
    static ReportTemplate load(const QString& fileName);
    static ReportTemplate fromJson(const QByteArray& json, const QString& fileName);

    // "GlobalPage1.Section1"; nullptr when there is none of that name.
    const TemplateSection* findSection(const QString& qualifiedName) const;
    const DataViewSpec* findDataView(const QString& name) const;
};

} // namespace report
