// The reports printed through a real print queue: a CUPS scheduler of the test's own with one
// PDF printer, reached through the main window's Print buttons, the setup window and the
// preview, as a person would. What the queue received is compared with the PDF that Save As
// writes for the same report.
#include "CaseName.h"
#include "CupsTestServer.h"
#include "Form1Fixture.h"
#include "PdfProbe.h"
#include "report/ReportSystem.h"
#include "ScriptedInteraction.h"
#include "TestFiles.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const QString kQueue = QStringLiteral("Workshop_PDF");
const QString kPdfFilter = QStringLiteral("Adobe Acrobat (PDF) (*.pdf)");
constexpr int kCompareDpi = 40;
// Rendered at kCompareDpi, a page from the queue and its Save As PDF differ in at most this share
// of pixels.
constexpr double kSamePage = 0.001;

// True when the vertical extent of one word's box lies within the other's, to `slack` points.
bool verticallyNested(const PdfProbe::Word& a, const PdfProbe::Word& b, double slack)
{
    const auto inside = [slack](const PdfProbe::Word& inner, const PdfProbe::Word& outer) {
        return inner.top >= outer.top - slack && inner.at.y() <= outer.at.y() + slack;
    };
    return inside(a, b) || inside(b, a);
}

struct Report {
    const char* button;
    const char* reply; // the saved test that the report shows
};

void PrintTo(const Report& report, std::ostream* os)
{
    *os << report.button;
}

const Report kReports[] = {
    {"btnPrintCompression", "KRV52_COM1|0123|0118|0125|0120|0000|0000"},
    {"btnPrintHP", "KRV52_SHPD|1200|1350"},
    {"btnPrintAdblue", "KRV52_SADB|0045|0052"},
    {"btnPrintFuel", "KRV52_SFUE|0123|0187"},
    {"btnPrintSavedCooling", "KRV52_SCOO|0110|0140"},
    {"btnPrintSavedOil", "KRV52_SOIL|0350|0420"},
    {"btnPrintSavedFsi", "KRV52_SFSI|1000|1200"},
};

const char kDetails[] =
    "[Customer_Details]\r\nVIN=WVWZZZ1JZXW000001\r\nBrand=Volkswagen\r\nModel=Golf\r\nPlate=1234 ABC\r\n"
    "Name=Ana\r\nSurname=Garcia\r\n"
    "[Workshop_Details]\r\nWorkshop_Name=Talleres Norte\r\nWorkshop_Address1=Calle Mayor 12\r\n"
    "Workshop_Phone=910 000 000\r\n";

struct Choice {
    int copies = 1;
    bool collate = false;
};

} // namespace

class PrintQueue : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        const QString missing = CupsTestServer::missingPackages();
        if (!missing.isEmpty()) {
            if (qgetenv("CI") == "true") {
                FAIL() << "missing for the print queue tests: " << missing.toStdString();
            }
            GTEST_SKIP() << "missing for the print queue tests: " << missing.toStdString();
        }
    }

    // The scheduler (with the PDF queue as the default printer, or with no queue at all), the
    // details, and the main window with a tester that has sent `reply`.
    void start(bool withQueue = true, const char* testReply = nullptr)
    {
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
        if (withQueue) {
            ASSERT_TRUE(cups.addPdfQueue(kQueue, true, &error)) << error.toStdString();
        }
        writeSettings(kDetails);
        createForm();
        person.systemPrinters = true;
        Form1Probe::RvSystem1(*form).setInteraction(&person);
        if (testReply) {
            waitForFirstPass();
            plugTester();
            reply(QString::fromLatin1(testReply));
        }
    }
    // In the setup window: the queue as the printer destination, with these choices, then OK.
    static void choosePrinter(QDialog& w, const Choice& choice)
    {
        ScriptedInteraction::child<QRadioButton>(w, "rbPrinter")->setChecked(true);
        ScriptedInteraction::child<QComboBox>(w, "cbPrinter")->setCurrentText(kQueue);
        ScriptedInteraction::child<QSpinBox>(w, "spinCopies")->setValue(choice.copies);
        ScriptedInteraction::child<QCheckBox>(w, "chkCollate")->setChecked(choice.collate);
    }
    // Prints the report of `button` to the queue and returns its one job, ended.
    CupsTestServer::Job printToQueue(const char* button, const Choice& choice = {})
    {
        person.on(QStringLiteral("OutputOptions"), [choice](QDialog& w) {
            choosePrinter(w, choice);
            ScriptedInteraction::press(w, "btnOk");
        });
        const int before = int(cups.jobs().size());
        press(button);
        const QList<CupsTestServer::Job> jobs = cups.jobs();
        EXPECT_EQ(jobs.size(), before + 1) << "one job per print";
        return jobs.size() > before ? cups.waitUntilEnded(jobs.back().id) : CupsTestServer::Job{};
    }
    // Saves the report of `button` from the preview as PDF and returns the file.
    QString saveAsPdf(const char* button)
    {
        const QString file = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(button)));
        person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
        person.on(QStringLiteral("ReportPreview"), [this, file](QDialog& w) {
            person.saveAsWith(file, kPdfFilter);
            ScriptedInteraction::press(w, "btnSaveAs");
            w.reject();
        });
        press(button);
        return file;
    }
    // The queue's PDF of `job`: one A4 page with the words of `expected` in their places, and
    // drawn like it.
    void expectSamePage(const CupsTestServer::Job& job, const QString& expected)
    {
        const QString printed = cups.outputOf(job.id);
        ASSERT_FALSE(printed.isEmpty()) << "no output for job " << job.id << "\n" << cups.errorLog().toStdString();
        const PdfProbe page(printed);
        EXPECT_EQ(page.pages(), 1);
        EXPECT_NEAR(page.pageSize().width(), 595, 1);
        EXPECT_NEAR(page.pageSize().height(), 842, 1);
        const QList<PdfProbe::Word> words = page.words();
        const QList<PdfProbe::Word> wanted = PdfProbe(expected).words();
        ASSERT_GT(wanted.size(), 20);
        ASSERT_EQ(words.size(), wanted.size());
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(words[i].text, wanted[i].text);
            EXPECT_NEAR(words[i].at.x(), wanted[i].at.x(), 0.5) << wanted[i].text.toStdString();
            // The queue re-embeds the fonts, and a box's height follows the ascent and descent
            // each embedding declares: the same glyphs give boxes of which one holds the other.
            EXPECT_TRUE(verticallyNested(words[i], wanted[i], 1.0))
                << wanted[i].text.toStdString() << ": " << words[i].top << ".." << words[i].at.y() << " against "
                << wanted[i].top << ".." << wanted[i].at.y();
        }
        EXPECT_LT(PdfProbe::difference(page.render(kCompareDpi), PdfProbe(expected).render(kCompareDpi)), kSamePage);
    }

    CupsTestServer cups;
    ScriptedInteraction person;
};

class EveryReport : public PrintQueue, public ::testing::WithParamInterface<Report> {};

TEST_P(EveryReport, ArrivesInTheQueueAsOneA4PageLikeItsPdf)
{
    const Report& report = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(true, report.reply));
    const CupsTestServer::Job job = printToQueue(report.button);
    EXPECT_EQ(job.state, "completed") << cups.errorLog().toStdString();
    EXPECT_EQ(job.name, "Rave Report");
    EXPECT_TRUE(boxes.isEmpty());
    expectSamePage(job, saveAsPdf(report.button));
}

INSTANTIATE_TEST_SUITE_P(Reports, EveryReport, ::testing::ValuesIn(kReports),
                         [](const ::testing::TestParamInfo<Report>& p) { return std::string(p.param.button); });

TEST_F(PrintQueue, CopiesAndCollationReachTheJobAsChosen)
{
    struct Case {
        Choice choice;
        const char* collate; // the job's Collate option
    };
    const Case cases[] = {
        {{1, false}, ""},
        {{3, true}, "true"},
        {{2, false}, ""},
    };
    ASSERT_NO_FATAL_FAILURE(start(true, "KRV52_SFUE|0123|0187"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice.copies << " copies, collate " << c.choice.collate);
        const CupsTestServer::Job job = printToQueue("btnPrintFuel", c.choice);
        EXPECT_EQ(job.state, "completed");
        EXPECT_EQ(job.copies, c.choice.copies);
        EXPECT_EQ(job.collate, c.collate);
    }
}

TEST_F(PrintQueue, ThePreviewsPrintButtonPrintsThePreviewedReport)
{
    ASSERT_NO_FATAL_FAILURE(start(true, "KRV52_SCOO|0110|0140"));
    const QString saved = dir.filePath(QStringLiteral("previewed.pdf"));
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
    person.on(QStringLiteral("PrintDialog"), [](QDialog& w) { w.accept(); });
    person.on(QStringLiteral("ReportPreview"), [&](QDialog& w) {
        person.saveAsWith(saved, kPdfFilter);
        ScriptedInteraction::press(w, "btnSaveAs");
        ScriptedInteraction::press(w, "btnPrint");
        w.reject();
    });
    press("btnPrintSavedCooling");
    EXPECT_TRUE(boxes.isEmpty());
    const QList<CupsTestServer::Job> jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 1);
    const CupsTestServer::Job job = cups.waitUntilEnded(jobs[0].id);
    EXPECT_EQ(job.state, "completed");
    EXPECT_EQ(job.name, "Rave Report");
    expectSamePage(job, saved);
}

TEST_F(PrintQueue, APrintToFileFromThePreviewLeavesTheNextPrinterPrintToTheQueue)
{
    ASSERT_NO_FATAL_FAILURE(start(true, "KRV52_SCOO|0110|0140"));
    // In the preview's print dialog the person chooses to print into a file.
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
    person.on(QStringLiteral("PrintDialog"), [file](QDialog& w) {
        auto* printers = ScriptedInteraction::child<QComboBox>(w, "printers");
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)", the last entry
        ScriptedInteraction::child<QLineEdit>(w, "filename")->setText(file);
        w.accept();
    });
    person.on(QStringLiteral("ReportPreview"), [](QDialog& w) {
        ScriptedInteraction::press(w, "btnPrint");
        w.reject();
    });
    press("btnPrintSavedCooling");
    ASSERT_TRUE(boxes.isEmpty());
    ASSERT_TRUE(cups.jobs().isEmpty()) << "the print into a file is no job";
    const QByteArray saved = testfiles::fileBytes(file);
    ASSERT_TRUE(saved.startsWith("%PDF-"));

    // Every later print to the printer destination of the setup window reaches the queue.
    for (const char* button : {"btnPrintFuel", "btnPrintSavedOil"}) {
        SCOPED_TRACE(button);
        const CupsTestServer::Job job = printToQueue(button);
        EXPECT_EQ(job.state, "completed") << cups.errorLog().toStdString();
        EXPECT_EQ(job.name, "Rave Report");
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_TRUE(testfiles::fileBytes(file) == saved) << "the earlier file stays as it was";
    }
}

namespace {

struct Refusal {
    const char* name;
    QStringList commands; // run on the queue while the setup window is open
    const char* box;
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

} // namespace

class RefusingQueue : public PrintQueue, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusingQueue, GivesAnErrorBoxAndTheProgramGoesOn)
{
    const Refusal& refusal = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(true, "KRV52_SFUE|0123|0187"));
    person.on(QStringLiteral("OutputOptions"), [this, &refusal](QDialog& w) {
        choosePrinter(w, {});
        for (const QString& command : refusal.commands) {
            QStringList words = command.split(QLatin1Char(' '));
            QString error;
            EXPECT_TRUE(cups.admin(words.takeFirst(), words << kQueue, &error)) << error.toStdString();
        }
        ScriptedInteraction::press(w, "btnOk");
    });
    press("btnPrintFuel");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(refusal.box));
    EXPECT_EQ(boxes[0].flags, ui::MbOk | ui::MbIconError);
    EXPECT_TRUE(cups.jobs().isEmpty());

    // The program goes on: the next print shows its preview.
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); });
    person.on(QStringLiteral("ReportPreview"), [](QDialog& w) { w.reject(); });
    person.shownWindows.clear();
    press("btnPrintFuel");
    EXPECT_TRUE(person.shownWindows.contains(QStringLiteral("ReportPreview")));
    EXPECT_EQ(boxes.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, RefusingQueue,
    ::testing::Values(
        Refusal{"StoppedRejectingJobs", {QStringLiteral("cupsdisable"), QStringLiteral("cupsreject")},
                "The printer Workshop_PDF did not take the job: Destination \"Workshop_PDF\" is not accepting jobs."},
        Refusal{"Removed", {QStringLiteral("lpadmin -x")}, "The printer Workshop_PDF is not available."}),
    CaseName());

TEST_F(PrintQueue, WithoutAnyQueueOnlyThePreviewIsOffered)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    bool printOffered = true;
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) {
        EXPECT_TRUE(ScriptedInteraction::child<QRadioButton>(w, "rbPreview")->isChecked());
        for (const char* name : {"rbPrinter", "cbPrinter", "spinCopies", "chkCollate", "chkDuplex", "btnPrinterSetup"})
            EXPECT_FALSE(ScriptedInteraction::child<QWidget>(w, name)->isEnabled()) << name;
        ScriptedInteraction::press(w, "btnOk");
    });
    person.on(QStringLiteral("ReportPreview"), [&printOffered](QDialog& w) {
        printOffered = ScriptedInteraction::child<QWidget>(w, "btnPrint")->isEnabled();
        w.reject();
    });
    press("btnPrintFuel");
    EXPECT_FALSE(printOffered);
    EXPECT_TRUE(boxes.isEmpty());
}
