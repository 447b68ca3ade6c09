#pragma once

#include "report/ReportPage.h"
#include "report/ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <functional>

namespace report {

class DataConnection;

// Lays out the pages of one run of a template: element by element in template order, texts
// measured with reference metrics (1200 dots per inch, so the layout is the same for every
// output), parameter texts read by name without regard to case, pictures read from the data
// connections. A data view is opened the first time one of its fields is read, once per
// PageLayout; so each run asks its connections afresh. Throws ReportError for a data view or
// connection that is missing and for picture data that cannot be read. Main thread only.
class PageLayout {
public:
    using ParamLookup = std::function<QString(const QString& name)>;
    using ConnectionLookup = std::function<DataConnection*(const QString& name)>;

    PageLayout(const ReportTemplate& report, ParamLookup params, ConnectionLookup connections);

    ReportPage layOut(int pageIndex);

    // Reference metrics, in millimetres.
    static QFont fontOf(const FontSpec& fontSpec);
    static double textWidthMm(const QString& text, const FontSpec& font);
    static double lineHeightMm(const FontSpec& font);
    // `text` without as many characters from its end as it takes to fit `widthMm`.
    static QString fitToWidth(const QString& text, const FontSpec& font, double widthMm);

private:
    void place(const TemplateElement& element, QPointF origin, ReportPage& page, int depth);
    void placeText(const TemplateElement& element, const QRectF& box, const QString& text, ReportPage& page);
    // "param.<name>" reads a parameter; "<view>.<field>" or "<field>" reads a data view.
    QVariant fieldValue(const QString& field, const QString& viewName);
    DataConnection& openView(const QString& viewName);

    const ReportTemplate& report_;
    ParamLookup params_;
    ConnectionLookup connections_;
    QHash<QString, DataConnection*> openViews_;
};

} // namespace report
