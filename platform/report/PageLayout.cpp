/*
 * Turns one page of a report template into a ReportPage of positioned items measured in
 * millimetres. layOut passes each element of the page to place, which emits rectangles, lines,
 * texts, pictures and images. For a mirror element, place recurses into the section chosen by a
 * field value. Text is measured against a fixed 1200 dpi reference image, so positions do not
 * depend on the output device. Field values come from the parameter lookup or from data
 * connections, and each connection is opened on first use and cached by lower-cased view name.
 */
#include "report/PageLayout.h"

#include "report/DataConnection.h"
#include "report/ReportError.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

constexpr double kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;
constexpr int kMaxMirrorDepth = 8;
const QLatin1String kParamPrefix("param.");

// The device is built once, on first use: 1200 / 25.4 * 1000 rounds to 47244 dots per metre, which
// QImage reports back as a logical DPI of 1200.
const QPaintDevice& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(kReferenceDpi / kMmPerInch * 1000));
        image.setDotsPerMeterY(qRound(kReferenceDpi / kMmPerInch * 1000));
        return image;
    }();
    return device;
}

QFontMetricsF referenceMetrics(const FontSpec& font)
{
    return QFontMetricsF(PageLayout::fontOf(font), &referenceDevice());
}

double toMm(double referencePixels)
{
    return referencePixels * kMmPerInch / referenceDevice().logicalDpiX();
}

} // namespace

PageLayout::PageLayout(const ReportTemplate& report, ParamLookup params, ConnectionLookup connections)
    : report_(report), params_(std::move(params)), connections_(std::move(connections))
{
}

QFont PageLayout::fontOf(const FontSpec& fontSpec)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    return font;
}

double PageLayout::textWidthMm(const QString& text, const FontSpec& font)
{
    return toMm(referenceMetrics(font).horizontalAdvance(text));
}

double PageLayout::lineHeightMm(const FontSpec& font)
{
    return toMm(referenceMetrics(font).height());
}

QString PageLayout::fitToWidth(const QString& text, const FontSpec& font, double widthMm)
{
    const QFontMetricsF metrics = referenceMetrics(font);
    // The width is converted to reference pixels: 10 mm gives 10 * 1200 / 25.4 ≈ 472.4.
    const double limit = widthMm * referenceDevice().logicalDpiX() / kMmPerInch;
    QString fitted = text;
    // One character is dropped per pass until the text fits, and a text that cannot fit at all
    // ends empty. A high surrogate left dangling by the chop is dropped too, so a character
    // outside the BMP is never split.
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted) > limit) {
        fitted.chop(1);
        if (!fitted.isEmpty() && fitted.back().isHighSurrogate())
            fitted.chop(1);
    }
    return fitted;
}

ReportPage PageLayout::layOut(int pageIndex)
{
    ReportPage page;
    page.paperMm = report_.paperMm;
    for (const TemplateElement& element : report_.pages.at(pageIndex).elements)
        place(element, QPointF(0, 0), page, 0);
    return page;
}

void PageLayout::place(const TemplateElement& element, QPointF origin, ReportPage& page, int depth)
{
    const QRectF box = element.box.translated(origin);
    PageItem item;
    switch (element.kind) {
    case ElementKind::Rectangle:
        item.kind = PageItem::Kind::Rectangle;
        item.rect = box;
        item.fill = element.fill;
        item.penPx = element.penPx;
        page.items.push_back(item);
        return;
    case ElementKind::HLine:
    case ElementKind::VLine:
        item.kind = PageItem::Kind::Line;
        item.line = element.kind == ElementKind::HLine ? QLineF(box.topLeft(), box.topRight())
                                                       : QLineF(box.topLeft(), box.bottomLeft());
        item.penPx = element.penPx;
        page.items.push_back(item);
        return;
    case ElementKind::Text:
        placeText(element, box, element.text, page);
        return;
    case ElementKind::DataText: {
        // No default view is passed here, so the field must name its view with a prefix or
        // fieldValue throws.
        const QString value = fieldValue(element.dataField, QString()).toString();
        placeText(element, box, element.truncate ? fitToWidth(value, element.font, box.width()) : value, page);
        return;
    }
    case ElementKind::MetaFile: {
        // A missing or empty value places nothing; for a field without a prefix, the element's own
        // data view is used.
        const QVariant value = fieldValue(element.dataField, element.dataView);
        if (value.isNull() || value.toByteArray().isEmpty())
            return;
        item.kind = PageItem::Kind::Picture;
        item.picture = PictureData::decode(value.toByteArray());
        // Kept to the box width; the height follows the picture, not the box.
        const QSize size = item.picture.size;
        // The height keeps the recorded aspect ratio: a 400x200 picture in a 50 mm wide box takes
        // 25 mm.
        item.rect = QRectF(box.topLeft(), QSizeF(box.width(), box.width() * size.height() / size.width()));
        page.items.push_back(item);
        return;
    }
    case ElementKind::Bitmap:
        if (element.image.isNull())
            return;
        item.kind = PageItem::Kind::Image;
        item.image = element.image;
        item.rect = QRectF(box.topLeft(),
                           QSizeF(box.width(), box.width() * element.image.height() / element.image.width()));
        page.items.push_back(item);
        return;
    case ElementKind::MirrorSection: {
        // depth counts nested mirror expansions, so a mirror element reached inside eight
        // expansions, as a self-including section would be, ends with ReportError.
        if (depth >= kMaxMirrorDepth)
            throw ReportError(QStringLiteral("Section %1 mirrors itself").arg(element.name));
        const QString value = fieldValue(element.dataField, QString()).toString();
        const Qt::CaseSensitivity cs = element.compareCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // Only the first entry whose value matches is expanded; when nothing matches, nothing is
        // placed.
        for (const MirrorEntry& entry : element.mirrors) {
            if (value.compare(entry.value, cs) != 0)
                continue;
            const TemplateSection* section = report_.findSection(entry.section);
            if (!section)
                throw ReportError(QStringLiteral("Section %1 of %2 not found").arg(entry.section, element.name));
            for (const TemplateElement& inner : section->elements)
                place(inner, box.topLeft(), page, depth + 1);
            return;
        }
        return;
    }
    }
}

void PageLayout::placeText(const TemplateElement& element, const QRectF& box, const QString& text, ReportPage& page)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.text = text;
    item.font = element.font;
    item.align = element.align;
    item.truncates = element.truncate;
    const double height = lineHeightMm(element.font);
    // The item's rect is one line tall whatever the element's box height, and textRect holds the
    // measured text inside it.
    item.rect = QRectF(box.x(), box.y(), box.width(), height);
    const double width = textWidthMm(text, element.font);
    double left = box.x();
    // For a 40 mm box and 10 mm of text, Center starts at x + 15 and Right starts at x + 30.
    if (element.align == TextAlign::Center)
        left = box.x() + (box.width() - width) / 2;
    else if (element.align == TextAlign::Right)
        left = box.right() - width;
    item.textRect = QRectF(left, box.y(), width, height);
    page.items.push_back(item);
}

QVariant PageLayout::fieldValue(const QString& field, const QString& viewName)
{
    if (field.startsWith(kParamPrefix, Qt::CaseInsensitive))
        return params_ ? params_(field.mid(kParamPrefix.size())) : QString();
    QString view = viewName;
    QString name = field;
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    // A dotted field overrides the given view only when no view was given or when its prefix names
    // a known data view. Otherwise the whole name, dot included, is read from the given view. A
    // leading dot never splits.
    if (dot > 0 && (view.isEmpty() || report_.findDataView(field.left(dot)))) {
        view = field.left(dot);
        name = field.mid(dot + 1);
    }
    if (view.isEmpty())
        throw ReportError(QStringLiteral("The field %1 names no data view").arg(field));
    return openView(view).value(name);
}

DataConnection& PageLayout::openView(const QString& viewName)
{
    // Views whose names differ only in case share one cache entry, so each view's connection is
    // opened at most once per PageLayout.
    const QString key = viewName.toLower();
    if (DataConnection* open = openViews_.value(key))
        return *open;
    const DataViewSpec* view = report_.findDataView(viewName);
    if (!view)
        throw ReportError(QStringLiteral("Data view %1 not found in %2").arg(viewName, report_.design));
    DataConnection* connection = connections_ ? connections_(view->connection) : nullptr;
    if (!connection)
        throw ReportError(QStringLiteral("Data connection %1 not found").arg(view->connection));
    // Open runs before the view is cached, so a throwing handler leaves the view unopened and the
    // next read tries again.
    connection->Open();
    openViews_.insert(key, connection);
    return *connection;
}

} // namespace report
