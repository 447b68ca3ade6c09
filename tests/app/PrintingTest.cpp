// The print operation of the saved screens: the details read anew from the settings file, the
// parameters it sets, the edition's logo, the windows it runs and the picture of the chart.
#include "Form1Fixture.h"

#include "chart/BarChart.h"
#include "ini/IniFile.h"
#include "report/ChartBridge.h"
#include "report/DataConnection.h"
#include "report/ReportPreview.h"
#include "report/ReportProject.h"
#include "report/ReportSystem.h"
#include "report/Snapshot.h"
#include "ScriptedInteraction.h"
#include "setup/TForm2.h"
#include "setup/TForm3.h"
#include "ui/MessageBox.h"
#include "ui/PromptEdit.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Pairs a main-window print button with the project whose parameters it fills, as
// EveryButtonSetsTheDetailsOnItsOwnProjectOnly checks.
struct PrintButton {
    const char* button;
    Project project;
};

const PrintButton kPrintButtons[] = {
    {"btnPrintCompression", "RvProject1"}, {"btnPrintHP", "RvProject2"},
    {"btnPrintAdblue", "RvProject3"},      {"btnPrintFuel", "RvProject4"},
    {"btnPrintSavedCooling", "RvProject5"}, {"btnPrintSavedOil", "RvProject7"},
    {"btnPrintSavedFsi", "RvProject8"},
};

// One reply of each saved test and of the compression test, so that every chart holds bars.
const char* const kSavedReplies[] = {"SADB|0123|0187", "SFUE|0123|0187", "SCOO|0011|0014", "SOIL|0035|0042",
                                     "SHPD|0050|1350", "SFSI|0950|1200", "COM1|0123|0118|0125|0120|0000|0000"};

// Each report connection, the picture column its template reads and the chart it draws.
struct ConnectionCase {
    const char* connection;
    const char* field;
    const char* chart;
};

const ConnectionCase kConnections[] = {
    {"RvCustomConnection1", "PieChart", "chart1"},      {"RvCustomConnection2", "GraficoAdBlue", "Chart2"},
    {"RvCustomConnection3", "GraficoFuel", "Chart3"},   {"RvCustomConnection4", "GraficoCooling", "Chart4"},
    {"RvCustomConnection5", "GraficoOil", "Chart5"},    {"RvCustomConnection6", "GraficoHP", "Chart6"},
    {"RvCustomConnection7", "GraficoFSI", "Chart7"},
};

// These six keys must be absent from the project after a print with no settings file, even one set
// before.
const char* const kWorkshopParams[] = {"Workshop_Name",    "Workshop_Address1", "Workshop_Address2",
                                       "Workshop_Website", "Workshop_Phone",    "Workshop_Email"};

// A CRLF settings text. The accented surname must reach the page unchanged, as "Name: Ana García".
const char kFullDetails[] =
    "[Customer_Details]\r\nVIN=WVWZZZ1JZXW000001\r\nBrand=Volkswagen\r\nModel=Golf\r\nPlate=1234 ABC\r\n"
    "Name=Ana\r\nSurname=García\r\n"
    "[Workshop_Details]\r\nWorkshop_Name=Talleres Norte\r\nWorkshop_Address1=Calle Mayor 12\r\n"
    "Workshop_Address2=28013 Madrid\r\nWorkshop_Website=www.talleresnorte.es\r\nWorkshop_Phone=910 000 000\r\n"
    "Workshop_Email=taller@talleresnorte.es\r\n";

} // namespace

class Printing : public Form1Test {
protected:
    void SetUp() override { Form1Test::SetUp(); }

    // velko selects the form of the edition that prints a logo. Handing person to the report
    // system lets the scripted handlers answer its windows.
    void start(bool velko = false)
    {
        if (velko)
            createVelkoForm();
        else
            createForm();
        Form1Probe::RvSystem1(*form).setInteraction(&person);
    }
    // Prints through the preview and returns the page it showed, kept as a snapshot.
    report::ReportPage printPreviewed(const char* button)
    {
        // The counter gives each print its own file, so a later call can never load an earlier
        // snapshot.
        const QString file = dir.filePath(QStringLiteral("page%1.ndr").arg(++snapshots));
        person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
        person.on(QStringLiteral("ReportPreview"), [file](QDialog& w) {
            // The page is saved before reject closes the preview without printing.
            static_cast<report::ReportPreview&>(w).saveTo(file, QStringLiteral("Rave Snapshot Files (*.ndr)"));
            w.reject();
        });
        press(button);
        const QList<report::ReportPage> pages = report::Snapshot::load(file);
        // value(0) gives an empty page when nothing was loaded, so counts then come out zero and
        // do not crash.
        return pages.value(0);
    }
    // Prints through the preview and returns the PDF it saved.
    QByteArray printedAsPdf(const char* button)
    {
        const QString file = dir.filePath(QStringLiteral("page%1.pdf").arg(++snapshots));
        person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
        person.on(QStringLiteral("ReportPreview"), [file](QDialog& w) {
            auto& preview = static_cast<report::ReportPreview&>(w);
            // Takes the first save filter that mentions *.pdf, or an empty filter if none does.
            preview.saveTo(file, preview.saveFilters().filter(QStringLiteral("*.pdf")).value(0));
            w.reject();
        });
        press(button);
        QFile pdf(file);
        // An empty array signals that no PDF was written. EveryReportEmbedsThePagesFontFamilyOnly
        // asserts against this.
        return pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
    }
    static QStringList textsOf(const report::ReportPage& page)
    {
        QStringList texts;
        // Empty texts are left out, so the lists hold only what is visible on the page.
        for (const report::PageItem& item : page.items) {
            if (item.kind == report::PageItem::Kind::Text && !item.text.isEmpty())
                texts << item.text;
        }
        return texts;
    }
    static int countOf(const report::ReportPage& page, report::PageItem::Kind kind)
    {
        return int(std::count_if(page.items.begin(), page.items.end(), [kind](const auto& i) { return i.kind == kind; }));
    }

    ScriptedInteraction person;
    int snapshots = 0;
};

TEST_F(Printing, WithoutASettingsFileTheDetailsArePrefixesAndTheWorkshopParametersAreRemoved)
{
    // No settings file is written for this case.
    start();
    // The stale value proves the print removes the workshop parameters, and does not merely leave
    // them unset.
    Form1Probe::project(*form, "RvProject4").SetParam(QStringLiteral("Workshop_Name"), QStringLiteral("from before"));
    press("btnPrintFuel");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(param("RvProject4", "VIN"), "VIN: ");
    EXPECT_EQ(param("RvProject4", "Brand"), "Brand: ");
    EXPECT_EQ(param("RvProject4", "Model"), "Model: ");
    EXPECT_EQ(param("RvProject4", "Plate"), "Plate: ");
    // Two blanks: the prefix's blank plus the one that joins the empty name to the empty surname
    // (compare "Name: Ana " below).
    EXPECT_EQ(param("RvProject4", "Name"), "Name:  ");
    for (const char* name : kWorkshopParams)
        EXPECT_FALSE(Form1Probe::project(*form, "RvProject4").params().contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Form1Probe::project(*form, "RvProject4").params().contains(QStringLiteral("Logotipo")));
    EXPECT_TRUE(Form1Probe::detail(*form, "CustomerVin").isEmpty() && Form1Probe::detail(*form, "CustomerSurname").isEmpty() && Form1Probe::detail(*form, "WorkshopEmail").isEmpty());
}

// No handler answers the setup window, so it closes without OK.
TEST_F(Printing, CancelInTheSetupPrintsNothingAndKeepsTheParameters)
{
    writeSettings(kFullDetails);
    start();
    press("btnPrintFuel");
    // Only the setup window appeared, and no preview followed.
    EXPECT_EQ(person.shownWindows, QStringList{"OutputOptions"});
    EXPECT_FALSE(Form1Probe::project(*form, "RvProject4").isOpen());
    // The details were set before the setup window opened, and the cancel leaves them in place.
    EXPECT_EQ(param("RvProject4", "VIN"), "VIN: WVWZZZ1JZXW000001");
    EXPECT_EQ(param("RvProject4", "Workshop_Name"), "Talleres Norte");
}

TEST_F(Printing, EveryButtonSetsTheDetailsOnItsOwnProjectOnly)
{
    writeSettings(kFullDetails);
    start();
    for (const PrintButton& b : kPrintButtons) {
        SCOPED_TRACE(b.button);
        // An empty map before each press shows that earlier buttons never touched this project.
        const QMap<QString, QString> before = Form1Probe::project(*form, b.project).params();
        press(b.button);
        const QMap<QString, QString> params = Form1Probe::project(*form, b.project).params();
        EXPECT_EQ(params.value("VIN"), "VIN: WVWZZZ1JZXW000001");
        EXPECT_EQ(params.value("Brand"), "Brand: Volkswagen");
        EXPECT_EQ(params.value("Model"), "Model: Golf");
        EXPECT_EQ(params.value("Plate"), "Plate: 1234 ABC");
        EXPECT_EQ(params.value("Name"), "Name: Ana García");
        EXPECT_EQ(params.value("Workshop_Name"), "Talleres Norte");
        EXPECT_EQ(params.value("Workshop_Address1"), "Calle Mayor 12");
        EXPECT_EQ(params.value("Workshop_Address2"), "28013 Madrid");
        EXPECT_EQ(params.value("Workshop_Website"), "www.talleresnorte.es");
        EXPECT_EQ(params.value("Workshop_Phone"), "910 000 000");
        EXPECT_EQ(params.value("Workshop_Email"), "taller@talleresnorte.es");
        // The 11 parameters are 5 customer fields plus 6 workshop fields, and no Logotipo.
        EXPECT_EQ(params.size(), 11);
        EXPECT_TRUE(before.isEmpty());
    }
    EXPECT_EQ(Form1Probe::detail(*form, "CustomerName"), "Ana");
    EXPECT_EQ(Form1Probe::detail(*form, "WorkshopAddress2"), "28013 Madrid");
}

TEST_F(Printing, ANameWithoutSurnameEndsInOneBlank)
{
    writeSettings("[Customer_Details]\r\nName=Ana\r\n");
    start();
    press("btnPrintHP");
    // Built as "Name: " + name + " " + surname, so an empty surname leaves the trailing blank.
    EXPECT_EQ(param("RvProject2", "Name"), "Name: Ana ");
}

TEST_F(Printing, TheReportCarriesTheFileNotACancelledDialog)
{
    writeSettings("[Workshop_Details]\r\nWorkshop_Name=Talleres Norte\r\n");
    start();
    TForm3 workshop(form->appDir(), form.get());
    TForm2 customer(form->appDir(), form.get());
    form->setDetailsDialogs(&workshop, &customer);
    auto* edit = workshop.findChild<ui::PromptEdit*>(QStringLiteral("editName"));
    ASSERT_NE(edit, nullptr);
    // Typed and then cancelled, this never reaches the settings file, so the print still carries
    // the file's value.
    edit->setText(QStringLiteral("Typed, never saved"));
    workshop.btnSetupCancelClick();
    press("btnPrintSavedOil");
    EXPECT_EQ(param("RvProject7", "Workshop_Name"), "Talleres Norte");
    // Written by other means while the program runs: the next print carries it.
    ini::IniFile(form->appDir() + QStringLiteral("Tester.ini"))
        .WriteString(QStringLiteral("Workshop_Details"), QStringLiteral("Workshop_Name"), QStringLiteral("Taller Sur"));
    press("btnPrintSavedOil");
    EXPECT_EQ(param("RvProject7", "Workshop_Name"), "Taller Sur");
}

TEST_F(Printing, TheVelkoEditionPrintsTheLogoAndTheOwnEditionNever)
{
    start();
    for (const PrintButton& b : kPrintButtons)
        press(b.button);
    for (const PrintButton& b : kPrintButtons)
        EXPECT_FALSE(Form1Probe::project(*form, b.project).params().contains(QStringLiteral("Logotipo"))) << b.button;
    EXPECT_EQ(countOf(printPreviewed("btnPrintFuel"), report::PageItem::Kind::Image), 0);

    // The default form is destroyed before the other edition's form is built.
    form.reset();
    start(true);
    for (const PrintButton& b : kPrintButtons) {
        press(b.button);
        EXPECT_EQ(param(b.project, "Logotipo"), "Velko") << b.button;
    }
    // The logo is the page's single image item.
    EXPECT_EQ(countOf(printPreviewed("btnPrintFuel"), report::PageItem::Kind::Image), 1);
}

TEST_F(Printing, TheSavedTestReachesThePageAndEachPrintAsksForTheChartAgain)
{
    writeSettings(kFullDetails);
    start();
    waitForFirstPass();
    plugTester();
    reply("KRV52_SFUE|0123|0187");
    int rows = 0;
    auto* connection = widget<report::DataConnection>("RvCustomConnection3");
    const auto handler = connection->OnGetRow;
    // Wrapping the handler counts each row request and still calls the original, so the chart
    // picture is delivered as before.
    connection->OnGetRow = [&rows, handler](report::DataConnection* c) {
        ++rows;
        handler(c);
    };

    const report::ReportPage first = printPreviewed("btnPrintFuel");
    const QStringList texts = textsOf(first);
    // The reply's fields are tenths of a bar shown with a decimal comma: 0123 becomes "12,3 Bar"
    // and 0187 becomes "18,7 Bar".
    for (const char* text : {"Fuel pressure test", "Pressure:", "12,3 Bar", "Max. Pressure:", "18,7 Bar",
                             "Talleres Norte", "VIN: WVWZZZ1JZXW000001", "Name: Ana García"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    ASSERT_EQ(countOf(first, report::PageItem::Kind::Picture), 1);
    EXPECT_EQ(rows, 1);

    reply("KRV52_SFUE|0050|0250");
    const report::ReportPage second = printPreviewed("btnPrintFuel");
    // The second print raises the count to 2, so the chart is asked for again rather than reused.
    EXPECT_EQ(rows, 2);
    // 0050 shows as " 5,0 Bar", with a leading blank in place of the tens digit.
    EXPECT_TRUE(textsOf(second).contains(QStringLiteral(" 5,0 Bar")));
    const auto pictureOf = [](const report::ReportPage& page) {
        for (const report::PageItem& item : page.items) {
            if (item.kind == report::PageItem::Kind::Picture)
                return item.picture;
        }
        return report::PictureData{};
    };
    EXPECT_EQ(pictureOf(second).size, QSize(285, 177));
    // The new reply changes the bars, so the two pictures must differ.
    EXPECT_NE(pictureOf(second).picture, pictureOf(first).picture);
}

TEST_F(Printing, AnEngineErrorReachesTheDefaultErrorBoxAndTheProjectStaysOpen)
{
    start();
    // Removing the connection makes report generation fail inside the engine.
    delete widget<report::DataConnection>("RvCustomConnection3");
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
    press("btnPrintFuel");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Data connection RvCustomConnection3 not found.");
    EXPECT_EQ(boxes[0].flags, ui::MbOk | ui::MbIconError);
    // The failed run leaves its project open, yet the next test step shows other projects still
    // print.
    EXPECT_TRUE(Form1Probe::project(*form, "RvProject4").isOpen());
    // The other reports still print.
    person.on(QStringLiteral("ReportPreview"), [](QDialog& w) { w.reject(); });
    press("btnPrintSavedOil");
    // The count stays at 1, so the later print raised no new box.
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(person.shownWindows.contains(QStringLiteral("ReportPreview")));
}

// The chart's texts print in the page's own family: a report embeds Liberation Sans, the stand-in
// for the templates' Arial, and no other font.
TEST_F(Printing, EveryReportEmbedsThePagesFontFamilyOnly)
{
    writeSettings(kFullDetails);
    start();
    waitForFirstPass();
    plugTester();
    // Each saved test gets a reply, so every chart has bars and its labels are drawn.
    for (const char* saved : kSavedReplies)
        reply(QStringLiteral("KRV52_") + QString::fromLatin1(saved));
    for (const PrintButton& b : kPrintButtons) {
        const QByteArray pdf = printedAsPdf(b.button);
        ASSERT_FALSE(pdf.isEmpty()) << b.button;
        // The trailing newline keeps "/Type /Pages" from counting, so this checks for exactly one
        // page.
        EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << b.button;
        QStringList fonts;
        // Drops a six-capital subset prefix such as "ABCDEF+" before the family name.
        const QRegularExpression baseFont(QStringLiteral(R"(/BaseFont\s*/(?:[A-Z]{6}\+)?([A-Za-z0-9-]+))"));
        for (const QRegularExpressionMatch& m : baseFont.globalMatch(QString::fromLatin1(pdf)))
            fonts << m.captured(1);
        ASSERT_FALSE(fonts.isEmpty()) << b.button;
        for (const QString& font : fonts)
            EXPECT_TRUE(font == "LiberationSans" || font.startsWith("LiberationSans-")) << b.button << ": " << font.toStdString();
    }
}

// The charts differ in their titles and bars, so the picture a connection delivers names the
// chart it was drawn from.
TEST_F(Printing, EveryConnectionHandsItsTemplateTheChartOfItsOwnScreen)
{
    start();
    waitForFirstPass();
    plugTester();
    for (const char* saved : kSavedReplies)
        reply(QStringLiteral("KRV52_") + QString::fromLatin1(saved));
    for (const ConnectionCase& c : kConnections) {
        SCOPED_TRACE(c.connection);
        auto* connection = widget<report::DataConnection>(c.connection);
        auto* chart = widget<chart::BarChart>(c.chart);
        ASSERT_TRUE(connection && chart);
        // Opening makes the connection fetch its columns and row, as the comparison below
        // requires.
        connection->Open();
        ASSERT_EQ(connection->columns().size(), 1);
        EXPECT_EQ(connection->columns()[0].name, c.field);
        EXPECT_EQ(connection->columns()[0].type, report::DataType::Graphic);

        // A scratch connection draws the expected chart directly. Byte-equal blobs show that the
        // real connection drew from that same chart.
        report::DataConnection drawn(QStringLiteral("drawn"));
        drawn.OnGetCols = [](report::DataConnection* d) {
            d->WriteField(QStringLiteral("chart"), report::DataType::Graphic, 30, QString(), QString());
        };
        drawn.OnGetRow = [chart](report::DataConnection* d) { report::WriteChartBlob(*d, *chart); };
        drawn.Open();
        EXPECT_EQ(connection->value(QString::fromLatin1(c.field)).toByteArray(),
                  drawn.value(QStringLiteral("chart")).toByteArray());
    }
}
