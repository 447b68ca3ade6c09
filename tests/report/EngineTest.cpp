// The engine's rules apart from the shipped templates: parameters by name, data views opened
// once per run, fields with and without their view's name, fixed texts, mirrors, the project's
// open and close, and the faults a template or a connection can have.
#include "QtPrinters.h"
#include "report/DataConnection.h"
#include "report/PageLayout.h"
#include "report/PictureData.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportProject.h"

#include <QFile>
#include <QObject>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using report::PageItem;

namespace {

// A template around the given elements of Page1, with one data view on "Connection1".
QByteArray templateWith(const QByteArray& elements, const QByteArray& sections = "[]")
{
    // Splices the elements into Page1's element list and the sections into GlobalPage1. The single
    // data view DataView1 names Connection1, which PictureSource provides and the error tests look
    // for.
    return R"({"design": "Test", "report": "Report1", "paper": "A4",
               "dataViews": [{"name": "DataView1", "connection": "Connection1"}],
               "pages": [{"name": "Page1", "elements": [)" + elements + R"(]}],
               "globalPages": [{"name": "GlobalPage1", "sections": )" + sections + "}]}";
}

// Spliced into text elements that need a font.
const QByteArray kFont = R"("font": {"name": "Arial", "size": 12, "bold": true})";

// Generates every page of every run it is given.
class RecordingEngine : public report::ReportEngine {
public:
    // Generates pages 0 to pageCount - 1 in order, so pages[0] is the first page of the run.
    void Execute(const report::ReportJob& job) override
    {
        for (int i = 0; i < job.pageCount; ++i)
            pages.push_back(job.generatePage(i));
    }
    // Renderers are ignored; only the generated pages are kept.
    void addRenderer(const report::ReportRenderer*) override {}
    void removeRenderer(const report::ReportRenderer*) override {}
    QList<report::ReportPage> pages;
};

// Owner of a connection whose one graphic column "PieChart" holds a 40 x 20 picture.
struct PictureSource {
    // OnGetCols declares the single Graphic column. OnGetRow counts each call in rows and writes
    // one 40 x 20 picture, so rows shows how many times the view was read.
    PictureSource()
    {
        connection->OnGetCols = [](report::DataConnection* c) {
            c->WriteField(QStringLiteral("PieChart"), report::DataType::Graphic, 30, QString(), QString());
        };
        // Captures this, so the source must outlive any layout that reads the connection.
        connection->OnGetRow = [this](report::DataConnection* c) {
            ++rows;
            QPicture picture;
            QPainter(&picture).drawRect(0, 0, 39, 19);
            c->WriteBlobData(report::PictureData::record(picture, QSize(40, 20)).encode());
        };
    }
    // Looks the connection up by object name among owner's children; null when the name differs.
    report::DataConnection* find(const QString& name) { return owner.findChild<report::DataConnection*>(name); }

    QObject owner;
    // Declared after owner, so owner is built first and, as the parent, deletes the connection.
    report::DataConnection* connection = new report::DataConnection(QStringLiteral("Connection1"), &owner);
    int rows = 0;
};

// Every call writes to the same t.json in the directory.
QString writeTemplate(const QTemporaryDir& dir, const QByteArray& json)
{
    const QString file = dir.filePath(QStringLiteral("t.json"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(json);
    return file;
}

// Lays out only page 0. Parameters come from the map, and a missing name gives an empty QString.
// Connections come from source, or are null when there is none.
report::ReportPage layOut(const QByteArray& json, const QMap<QString, QString>& params, PictureSource* source = nullptr)
{
    const report::ReportTemplate t = report::ReportTemplate::fromJson(json, QStringLiteral("test.json"));
    report::PageLayout layout(
        t, [&](const QString& name) { return params.value(name); },
        [&](const QString& name) { return source ? source->find(name) : nullptr; });
    return layout.layOut(0);
}

} // namespace

// Three spellings of one parameter and one unknown parameter; the unknown one gives an empty text,
// not an error.
TEST(ReportProject, ParameterFieldsMatchWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QByteArray element = R"({"kind": "datatext", "x": 10, "y": 10, "w": 50, "field": "%1", )" + kFont + "}";
    RecordingEngine engine;
    report::ReportProject project(QStringLiteral("RvProject4"));
    project.setTemplateFile(writeTemplate(dir, templateWith(QByteArray(element).replace("%1", "param.Presion") + ","
                                                            + QByteArray(element).replace("%1", "PARAM.PRESION") + ","
                                                            + QByteArray(element).replace("%1", "Param.presion") + ","
                                                            + QByteArray(element).replace("%1", "param.Presion_Maxima"))));
    project.setEngine(&engine);
    // Set before Execute; Execute is called here without Open and still yields one page.
    project.SetParam(QStringLiteral("Presion"), QStringLiteral("12,3 Bar"));
    project.Execute();
    ASSERT_EQ(engine.pages.size(), 1);
    QStringList texts;
    for (const PageItem& item : engine.pages[0].items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"12,3 Bar", "12,3 Bar", "12,3 Bar", ""}));
}

// The box is only 5 wide, yet the whole text is kept; centred, it stays on the box centre 100 + 5
// / 2 = 102.5.
TEST(PageLayout, FixedTextsAreNeverCut)
{
    const report::ReportPage page =
        layOut(templateWith(R"({"kind": "text", "x": 100, "y": 10, "w": 5, "text": "Max. Pressure:", "align": "center", )" + kFont + "}"), {});
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].text, "Max. Pressure:");
    EXPECT_GT(page.items[0].textRect.width(), 5);
    EXPECT_NEAR(page.items[0].textRect.center().x(), 102.5, 1e-9);
}

TEST(PageLayout, TruncationNeverSplitsACharacter)
{
    // Each emoji is two UTF-16 units; cutting one unit would leave half a character.
    const QString value = QString::fromUtf8("\xF0\x9F\x94\xA7\xF0\x9F\x94\xA7\xF0\x9F\x94\xA7\xF0\x9F\x94\xA7");
    // At width 1.0 the text must be cut; an even length and a prefix of the value show that no
    // pair of UTF-16 units is split.
    const QString cut = report::PageLayout::fitToWidth(value, report::FontSpec{}, 1.0);
    EXPECT_EQ(cut.size() % 2, 0);
    EXPECT_TRUE(value.startsWith(cut));
}

TEST(PageLayout, APictureFieldIsReadWithOrWithoutItsViewName)
{
    // Qualified, bare and differently cased names must all reach the PieChart column.
    for (const char* field : {"DataView1.PieChart", "PieChart", "dataview1.piechart"}) {
        SCOPED_TRACE(field);
        PictureSource source;
        const QByteArray element = R"({"kind": "metafile", "x": 20, "y": 30, "w": 100, "h": 10, "dataView": "DataView1", "field": ")"
                                 + QByteArray(field) + "\"}";
        // Two boxes on one view: the view is opened once for the run.
        const report::ReportPage page = layOut(templateWith(element + "," + element), {}, &source);
        ASSERT_EQ(page.items.size(), 2);
        EXPECT_EQ(page.items[0].kind, PageItem::Kind::Picture);
        // The box height of 10 is not used: the 40 x 20 picture at width 100 is 100 * 20 / 40 = 50
        // high.
        EXPECT_EQ(page.items[0].rect, QRectF(20, 30, 100, 50)); // 40 x 20 kept at the box width
        // One row for two elements on the same view.
        EXPECT_EQ(source.rows, 1);
    }
}

TEST(PageLayout, MissingViewsAndConnectionsAreErrors)
{
    // DataView7 is not among the template's data views; the message names the design, "Test".
    const QByteArray wrongView = R"({"kind": "metafile", "x": 0, "y": 0, "w": 10, "h": 10, "dataView": "DataView7", "field": "PieChart"})";
    const QByteArray picture = R"({"kind": "metafile", "x": 0, "y": 0, "w": 10, "h": 10, "dataView": "DataView1", "field": "PieChart"})";
    PictureSource source;
    try {
        layOut(templateWith(wrongView), {}, &source);
        ADD_FAILURE() << "no error";
    } catch (const report::ReportError& error) {
        EXPECT_EQ(error.message(), "Data view DataView7 not found in Test");
    }
    try {
        // With no source, the connection lookup returns null, and the error names the connection.
        layOut(templateWith(picture), {}, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const report::ReportError& error) {
        EXPECT_EQ(error.message(), "Data connection Connection1 not found");
    }
}

TEST(PageLayout, MirrorsCompareAsTheyAreTold)
{
    // A horizontal line at (1, 2), 3 long, in GlobalPage1.Section1.
    const QByteArray sections = R"([{"name": "Section1", "elements": [{"kind": "hline", "x": 1, "y": 2, "w": 3}]}])";
    const auto mirror = [](bool compareCase) {
        return R"({"kind": "mirror", "x": 10, "y": 20, "w": 5, "h": 5, "field": "Param.Logotipo", "compareCase": )"
             + QByteArray(compareCase ? "true" : "false")
             + R"(, "mirrors": [{"value": "Velko", "section": "GlobalPage1.Section1"}]})";
    };
    // Without compareCase, "VELKO" matches "Velko". The section is drawn offset by the mirror's
    // position (10, 20), so the line runs from (11, 22) to (14, 22).
    const report::ReportPage shifted = layOut(templateWith(mirror(false), sections), {{"Logotipo", "VELKO"}});
    ASSERT_EQ(shifted.items.size(), 1);
    EXPECT_EQ(shifted.items[0].line, QLineF(11, 22, 14, 22));
    // With compareCase, "VELKO" matches nothing and no items are drawn; the exact spelling in the
    // next line does match.
    EXPECT_TRUE(layOut(templateWith(mirror(true), sections), {{"Logotipo", "VELKO"}}).items.isEmpty());
    EXPECT_EQ(layOut(templateWith(mirror(true), sections), {{"Logotipo", "Velko"}}).items.size(), 1);
}

TEST(ReportTemplate, FaultsNameTheFileAndTheElement)
{
    const struct {
        QByteArray json;
        const char* message;
    } cases[] = {
        {"{", "Report template test.json: unterminated object at offset 1"},
        {templateWith(R"({"kind": "circle", "x": 0, "y": 0})"), "Report template test.json: Page1 element circle has the unknown kind \"circle\""},
        {templateWith(R"({"kind": "hline", "name": "Line1", "y": 0, "w": 1})"), "Report template test.json: Page1 element Line1 has no \"x\""},
        {templateWith(R"({"kind": "rectangle", "name": "Box", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "greyish"})"),
         "Report template test.json: \"fill\" of Page1 element Box is not a colour"},
        {templateWith(R"({"kind": "text", "name": "T", "x": 0, "y": 0, "w": 1, "text": "a", "align": "justify", )" + kFont + "}"),
         "Report template test.json: \"align\" of Page1 element T is \"justify\""},
        {templateWith(R"({"kind": "bitmap", "name": "Logo", "x": 0, "y": 0, "w": 1, "h": 1, "file": "missing.bmp"})"),
         "Report template test.json: the picture ./missing.bmp of Page1 element Logo cannot be read"},
        {QByteArray(templateWith("")).replace("\"A4\"", "\"B17\""), "Report template test.json: the paper \"B17\" is unknown"},
    };
    // Each message starts with the template's file name, and most go on to name the page and
    // element.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            report::ReportTemplate::fromJson(c.json, QStringLiteral("test.json"));
            ADD_FAILURE() << "no error";
        } catch (const report::ReportError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// The leading space in the value must survive unchanged all the way to the printed text.
TEST(ReportProject, ParametersOutliveOpenExecuteAndClose)
{
    QTemporaryDir dir;
    const QString file =
        writeTemplate(dir, templateWith(R"({"kind": "datatext", "x": 10, "y": 10, "w": 50, "field": "param.Presion", )" + kFont + "}"));

    RecordingEngine engine;
    report::ReportProject project(QStringLiteral("RvProject4"));
    project.setTemplateFile(file);
    project.setEngine(&engine);
    project.SetParam(QStringLiteral("Presion"), QStringLiteral(" 12,3 Bar"));
    // Loads the template; the second Open below finds the project open and does not reload, so the
    // missing file is never read.
    project.Open();
    // Open does nothing when already open: the template stays as first loaded.
    project.setTemplateFile(dir.filePath(QStringLiteral("missing.json")));
    EXPECT_NO_THROW(project.Open());
    project.Execute();
    // Closing keeps the parameters; the page was already generated from the first template.
    project.Close();
    EXPECT_FALSE(project.isOpen());
    EXPECT_EQ(project.GetParam(QStringLiteral("Presion")), " 12,3 Bar");
    ASSERT_EQ(engine.pages.size(), 1);
    EXPECT_EQ(engine.pages[0].items[0].text, " 12,3 Bar");
    // Closed, it loads anew.
    EXPECT_THROW(project.Open(), report::ReportError);
}

TEST(DataConnection, ColumnsOnlyInTheColumnEventAndValuesByName)
{
    report::DataConnection connection(QStringLiteral("RvCustomConnection1"));
    // A column can be declared only while OnGetCols runs; outside it WriteField throws.
    EXPECT_THROW(connection.WriteField(QStringLiteral("PieChart"), report::DataType::Graphic, 30, QString(), QString()),
                 report::ReportError);
    connection.OnGetCols = [](report::DataConnection* c) {
        c->WriteField(QStringLiteral("PieChart"), report::DataType::Graphic, 30, QString(), QString());
    };
    connection.OnGetRow = [](report::DataConnection* c) { c->WriteBlobData(QByteArray("abc")); };
    // After Open, the declared column and the row's value are both present.
    connection.Open();
    ASSERT_EQ(connection.columns().size(), 1);
    // Compares DataType::Graphic's integer value, so renumbering the enum fails this check.
    EXPECT_EQ(int(connection.columns()[0].type), 11);
    // Column names match regardless of case; an unknown name gives a null QVariant rather than
    // throwing.
    EXPECT_EQ(connection.value(QStringLiteral("piechart")).toByteArray(), "abc");
    EXPECT_TRUE(connection.value(QStringLiteral("Other")).isNull());
    // A second value for one column is refused.
    EXPECT_THROW(connection.WriteBlobData(QByteArray("d")), report::ReportError);
}
