/*
 * Turns a JSON report template into a ReportTemplate. load reads the file and fromJson hands its
 * bytes to a Reader built with the file name. Reader::read then walks the root's data views, pages
 * and global pages, building each element through element() and its typed helpers. Every helper
 * throws ReportError through fail(), prefixed with the file name, so the first bad value stops the
 * read and no partial template is returned. The file name also anchors bitmap paths to its
 * directory. findSection and findDataView look up names in the finished template, ignoring case.
 */
#include "report/ReportTemplate.h"

#include "report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

namespace report {

namespace {

// Reads one template file; every fault names the file and the element it is in.
class Reader {
public:
    Reader(QString fileName) : fileName_(std::move(fileName)) {}

    // All faults go through here; [[noreturn]] lets align() and paper() end without a return after
    // their last check.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Report template %1: %2").arg(fileName_, what));
    }

    // Only a missing key fails here; a key that is present with null passes, and the typed readers
    // below then refuse it as the wrong type.
    QJsonValue required(const QJsonObject& object, const char* key, const QString& where) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            fail(QStringLiteral("%1 has no \"%2\"").arg(where, QLatin1String(key)));
        return value;
    }

    // Accepts only a JSON number; a numeric text such as "12" fails rather than being converted.
    double number(const QJsonObject& object, const char* key, const QString& where) const
    {
        const QJsonValue value = required(object, key, where);
        if (!value.isDouble())
            fail(QStringLiteral("\"%1\" of %2 is not a number").arg(QLatin1String(key), where));
        return value.toDouble();
    }

    QString string(const QJsonObject& object, const char* key, const QString& where) const
    {
        const QJsonValue value = required(object, key, where);
        if (!value.isString())
            fail(QStringLiteral("\"%1\" of %2 is not a text").arg(QLatin1String(key), where));
        return value.toString();
    }

    // An absent key gives `fallback`; a present one must be a text that QColor::fromString
    // accepts, such as "#ff0000" or "red", or the read fails.
    QColor color(const QJsonObject& object, const char* key, const QColor& fallback, const QString& where) const
    {
        if (!object.contains(QLatin1String(key)))
            return fallback;
        const QColor color = QColor::fromString(string(object, key, where));
        if (!color.isValid())
            fail(QStringLiteral("\"%1\" of %2 is not a colour").arg(QLatin1String(key), where));
        return color;
    }

    // name and size are required. bold and italic default to false and color to black. A size of 0
    // or below fails only after all the fields have been read.
    FontSpec font(const QJsonObject& element, const QString& where) const
    {
        const QJsonValue value = required(element, "font", where);
        if (!value.isObject())
            fail(QStringLiteral("\"font\" of %1 is not an object").arg(where));
        const QJsonObject object = value.toObject();
        FontSpec fontSpec;
        fontSpec.family = string(object, "name", where);
        fontSpec.pointSize = number(object, "size", where);
        fontSpec.bold = object.value(QLatin1String("bold")).toBool(false);
        fontSpec.italic = object.value(QLatin1String("italic")).toBool(false);
        fontSpec.color = color(object, "color", Qt::black, where);
        if (fontSpec.pointSize <= 0)
            fail(QStringLiteral("the font size of %1 is not positive").arg(where));
        return fontSpec;
    }

    // A missing align reads as left; any value other than the three exact lower-case words fails,
    // so "Center" is refused.
    TextAlign align(const QJsonObject& element, const QString& where) const
    {
        const QString text = element.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (text == QLatin1String("left"))
            return TextAlign::Left;
        if (text == QLatin1String("center"))
            return TextAlign::Center;
        if (text == QLatin1String("right"))
            return TextAlign::Right;
        fail(QStringLiteral("\"align\" of %1 is \"%2\"").arg(where, text));
    }

    // `container` is the page or section name used in messages. The element is named by its own
    // name, or by its kind when it has none, e.g. "Page1 element text".
    TemplateElement element(const QJsonObject& object, const QString& container) const
    {
        TemplateElement e;
        e.name = object.value(QLatin1String("name")).toString();
        const QString kind = string(object, "kind", container + QStringLiteral(" element"));
        const QString where = QStringLiteral("%1 element %2").arg(container, e.name.isEmpty() ? kind : e.name);
        const double x = number(object, "x", where);
        const double y = number(object, "y", where);
        // Width and height are read only when a kind calls for them, so a vline needs no "w" and
        // an hline needs no "h".
        const auto w = [&] { return number(object, "w", where); };
        const auto h = [&] { return number(object, "h", where); };
        // pen is optional and defaults to 2; toInt also gives 2 when the value is not a whole
        // number.
        e.penPx = int(object.value(QLatin1String("pen")).toInt(2));

        if (kind == QLatin1String("rectangle")) {
            e.kind = ElementKind::Rectangle;
            e.box = QRectF(x, y, w(), h());
            e.fill = color(object, "fill", Qt::white, where);
        } else if (kind == QLatin1String("hline")) {
            e.kind = ElementKind::HLine;
            e.box = QRectF(x, y, w(), 0);
        } else if (kind == QLatin1String("vline")) {
            e.kind = ElementKind::VLine;
            e.box = QRectF(x, y, 0, h());
        } else if (kind == QLatin1String("text") || kind == QLatin1String("datatext")) {
            const bool data = kind == QLatin1String("datatext");
            e.kind = data ? ElementKind::DataText : ElementKind::Text;
            // Text has no height in the template: the box carries only its position and the width
            // w.
            e.box = QRectF(x, y, w(), 0);
            e.font = font(object, where);
            e.align = align(object, where);
            if (data) {
                e.dataField = string(object, "field", where);
                // Data text is cut to fit unless the template says otherwise, unlike the struct's
                // own default of false.
                e.truncate = object.value(QLatin1String("truncate")).toBool(true);
            } else {
                e.text = string(object, "text", where);
            }
        } else if (kind == QLatin1String("metafile")) {
            e.kind = ElementKind::MetaFile;
            e.box = QRectF(x, y, w(), h());
            e.dataView = string(object, "dataView", where);
            e.dataField = string(object, "field", where);
        } else if (kind == QLatin1String("bitmap")) {
            e.kind = ElementKind::Bitmap;
            e.box = QRectF(x, y, w(), h());
            // The picture path is resolved against the template file's directory, and the image is
            // loaded now, during the read.
            const QString file = QFileInfo(fileName_).dir().filePath(string(object, "file", where));
            if (!e.image.load(file))
                fail(QStringLiteral("the picture %1 of %2 cannot be read").arg(file, where));
        } else if (kind == QLatin1String("mirror")) {
            e.kind = ElementKind::MirrorSection;
            e.box = QRectF(x, y, w(), h());
            e.dataField = string(object, "field", where);
            e.compareCase = object.value(QLatin1String("compareCase")).toBool(false);
            // Each entry needs value and section. A "mirrors" that is not an array gives no
            // entries, and an entry that is not an object fails on its missing value.
            for (const QJsonValue entry : required(object, "mirrors", where).toArray())
                e.mirrors.push_back({string(entry.toObject(), "value", where), string(entry.toObject(), "section", where)});
        } else {
            fail(QStringLiteral("%1 has the unknown kind \"%2\"").arg(where, kind));
        }
        // A zero size is allowed, which lines and text boxes rely on; only a negative w or h from
        // the JSON reaches this fault.
        if (e.box.width() < 0 || e.box.height() < 0)
            fail(QStringLiteral("%1 has a negative size").arg(where));
        return e;
    }

    // A container with no "elements" key, or with one that is not an array, yields an empty list.
    QList<TemplateElement> elements(const QJsonObject& container, const QString& where) const
    {
        QList<TemplateElement> list;
        for (const QJsonValue value : container.value(QLatin1String("elements")).toArray())
            list.push_back(element(value.toObject(), where));
        return list;
    }

    // Compares the name with each QPageSize key exactly, case included, and returns the matching
    // size in millimetres.
    QSizeF paper(const QString& name) const
    {
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            if (QPageSize::key(pageId) == name)
                return QPageSize::size(pageId, QPageSize::Millimeter);
        }
        fail(QStringLiteral("the paper \"%1\" is unknown").arg(name));
    }

    ReportTemplate read(const QByteArray& json) const
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // The fault gives Qt's message and the byte offset at which parsing stopped.
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
        // A root that is not an object, such as an array, reads as an empty object, so the read
        // then fails on the missing "design".
        const QJsonObject root = document.object();
        ReportTemplate t;
        t.design = string(root, "design", QStringLiteral("the template"));
        t.report = string(root, "report", QStringLiteral("the template"));
        t.paper = string(root, "paper", QStringLiteral("the template"));
        t.paperMm = paper(t.paper);
        for (const QJsonValue value : root.value(QLatin1String("dataViews")).toArray()) {
            const QJsonObject view = value.toObject();
            t.dataViews.push_back({string(view, "name", QStringLiteral("a data view")),
                                   string(view, "connection", QStringLiteral("a data view"))});
        }
        for (const QJsonValue value : root.value(QLatin1String("pages")).toArray()) {
            const QJsonObject page = value.toObject();
            const QString name = string(page, "name", QStringLiteral("a page"));
            // The page name becomes the container name in element messages; printed pages get no
            // sections.
            t.pages.push_back({name, elements(page, name), {}});
        }
        for (const QJsonValue value : root.value(QLatin1String("globalPages")).toArray()) {
            const QJsonObject page = value.toObject();
            TemplatePage global{string(page, "name", QStringLiteral("a global page")), {}, {}};
            for (const QJsonValue section : page.value(QLatin1String("sections")).toArray()) {
                const QString name = string(section.toObject(), "name", global.name + QStringLiteral(" section"));
                // Section elements are named "Page.Section" in messages, the same form that
                // findSection takes.
                global.sections.push_back({name, elements(section.toObject(), global.name + QLatin1Char('.') + name)});
            }
            t.globalPages.push_back(global);
        }
        // Global pages and data views may be empty, but at least one printed page is required.
        if (t.pages.isEmpty())
            fail(QStringLiteral("it has no page"));
        return t;
    }

private:
    QString fileName_;
};

} // namespace

ReportTemplate ReportTemplate::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Report template %1 cannot be opened").arg(fileName));
    return fromJson(file.readAll(), fileName);
}

ReportTemplate ReportTemplate::fromJson(const QByteArray& json, const QString& fileName)
{
    return Reader(fileName).read(json);
}

const TemplateSection* ReportTemplate::findSection(const QString& qualifiedName) const
{
    // With no dot, indexOf gives -1, so left and mid both return the whole name, and "X" looks for
    // a section X on a page X.
    const qsizetype dot = qualifiedName.indexOf(QLatin1Char('.'));
    const QString pageName = qualifiedName.left(dot);
    const QString sectionName = qualifiedName.mid(dot + 1);
    // Both parts compare without case, and the first match wins: of two sections whose names
    // differ only in case, the earlier one is found.
    for (const TemplatePage& page : globalPages) {
        if (page.name.compare(pageName, Qt::CaseInsensitive) != 0)
            continue;
        for (const TemplateSection& section : page.sections) {
            if (section.name.compare(sectionName, Qt::CaseInsensitive) == 0)
                return &section;
        }
    }
    return nullptr;
}

// Case is ignored here too; a name with no match gives nullptr.
const DataViewSpec* ReportTemplate::findDataView(const QString& name) const
{
    for (const DataViewSpec& view : dataViews) {
        if (view.name.compare(name, Qt::CaseInsensitive) == 0)
            return &view;
    }
    return nullptr;
}

} // namespace report
