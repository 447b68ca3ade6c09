// The engine's windows driven as a person would: the setup window's choices with and without a
// printer, Cancel in the setup and status windows, the preview with Save As, a print job, and the
// logo as each of them writes it into a PDF.
#include "MessageBoxRecorder.h"
#include "report/PdfRenderer.h"
#include "report/ReportPreview.h"
#include "report/ReportSystem.h"
#include "report/Snapshot.h"
#include "ScriptedInteraction.h"
#include "TemplateRig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Filter captions the preview must offer word for word, which the scripted Save As answers with
// alongside a path.
const QString kPdfFilter = QStringLiteral("Adobe Acrobat (PDF) (*.pdf)");
const QString kSnapshotFilter = QStringLiteral("Rave Snapshot Files (*.ndr)");

// Builds big-endian UTF-16 from ASCII text by putting a zero byte before each character, so "Ra"
// becomes zero, 'R', zero, 'a'. It stops at the terminating NUL, and a byte above 0x7F would be
// copied as is rather than encoded.
QByteArray utf16(const char* text)
{
    QByteArray bytes;
    for (const char* c = text; *c; ++c)
        bytes.append('\0').append(*c);
    return bytes;
}

// An image of a PDF as the report's PDF writer lays it out: its filter and its pixels.
struct PdfImage {
    QString filter;
    QImage pixels; // RGB888; null when the filter is none this reader decodes
};

// Finds each image by matching its dictionary in the exact key order and line breaks the writer
// emits, so a dictionary laid out differently is not found at all. The /Length is an indirect
// reference; its object number (capture 3) is looked up as "N 0 obj" followed by the number on its
// own line.
QList<PdfImage> imagesOf(const QByteArray& pdf)
{
    static const QRegularExpression image(
        QStringLiteral(R"(/Subtype /Image\n/Width (\d+)\n/Height (\d+)\n/BitsPerComponent 8\n/ColorSpace /DeviceRGB\n)"
                       R"(/Length (\d+) 0 R\n/Filter /(\w+)\n>>\nstream\n)"));
    QList<PdfImage> images;
    // Latin-1 maps each byte to one character, so offsets found in text index the same bytes in
    // pdf.
    const QString text = QString::fromLatin1(pdf);
    for (const QRegularExpressionMatch& m : image.globalMatch(text)) {
        const int width = m.captured(1).toInt();
        const int height = m.captured(2).toInt();
        const QRegularExpressionMatch length =
            QRegularExpression(QStringLiteral("\n%1 0 obj\n(\\d+)\n").arg(m.captured(3))).match(text);
        // The stream body starts right after "stream\n". If the length object is not found, the
        // length reads as 0 and the data is empty, which leaves pixels null below.
        const QByteArray data = pdf.mid(m.capturedEnd(), length.captured(1).toLongLong());
        PdfImage found{m.captured(4), {}};
        if (found.filter == QLatin1String("FlateDecode")) {
            // qUncompress expects the inflated size as a 4-byte big-endian prefix before the zlib
            // data; for a 2 by 3 image that is 2 * 3 * 3 = 18 bytes.
            QByteArray sized(4, '\0');
            qToBigEndian(quint32(width * height * 3), sized.data());
            const QByteArray rgb = qUncompress(sized + data);
            // Any size other than width*height*3, such as the empty result of a failed inflate,
            // leaves pixels null. copy() gives the image its own buffer, because the QImage
            // constructor only wraps rgb, which goes away at the end of the block.
            if (rgb.size() == width * height * 3)
                found.pixels = QImage(reinterpret_cast<const uchar*>(rgb.constData()), width, height, width * 3,
                                      QImage::Format_RGB888).copy();
        } else if (found.filter == QLatin1String("DCTDecode")) {
            // Decoded so that a DCT image can still be inspected, although the logo test requires
            // FlateDecode.
            found.pixels = QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_RGB888);
        }
        images << found;
    }
    return images;
}

// Each test gets a fresh temporary folder, a report system whose windows go to the scripted
// person, and a one-page job whose page generator counts its calls. That count lets a test tell
// whether any page was produced before a Cancel.
class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The pressure text is what the snapshot test later finds in the saved page.
        rig.params.insert(QStringLiteral("Presion"), QStringLiteral(" 12,3 Bar"));
        rig.params.insert(QStringLiteral("Logotipo"), QStringLiteral("Velko"));
        // Routes the engine's windows to person, whose handlers registered with on() answer them
        // by window name; person also records shownWindows and statusTexts.
        system.setInteraction(&person);
        pdf = std::make_unique<report::PdfRenderer>(system);
        job.pageCount = 1;
        // Returns the rig's page for any index; generated counts the calls.
        job.generatePage = [this](int) {
            ++generated;
            return rig.generate();
        };
    }

    // Accepts the setup window with its preselected destination, the preview.
    void pressOk() { person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); }); }

    QTemporaryDir dir;
    TemplateRig rig{kTemplateCases[3]};
    ScriptedInteraction person;
    report::ReportSystem system{nullptr};
    // Declared after system, so it is destroyed before it.
    std::unique_ptr<report::PdfRenderer> pdf;
    report::ReportJob job;
    int generated = 0;
};

} // namespace

// With no printers on person, only the preview choice is enabled. Cancel must end Execute before
// any page is generated and before the status window appears.
TEST_F(ReportWindows, WithoutAPrinterTheSetupOffersThePreviewOnlyAndCancelPrintsNothing)
{
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Output Options");
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(ScriptedInteraction::child<QRadioButton>(w, "rbPreview")->isChecked());
        EXPECT_TRUE(ScriptedInteraction::child<QRadioButton>(w, "rbPreview")->isEnabled());
        for (const char* name : {"rbPrinter", "rbFile", "spinCopies", "chkCollate", "chkDuplex", "btnPrinterSetup"})
            EXPECT_FALSE(ScriptedInteraction::child<QWidget>(w, name)->isEnabled()) << name;
        w.grab().save(keepPath(QStringLiteral("output-options-no-printer.png")));
        ScriptedInteraction::press(w, "btnCancel");
    });
    system.Execute(job);
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(person.shownWindows, QStringList{"OutputOptions"});
}

// One printer enables the printer destination and its options, yet the preview stays the default
// and rbFile stays disabled.
TEST_F(ReportWindows, WithAPrinterEveryChoiceIsOfferedAndThePreviewIsSelected)
{
    person.printers = {QStringLiteral("Workshop laser")};
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) {
        EXPECT_TRUE(ScriptedInteraction::child<QRadioButton>(w, "rbPreview")->isChecked());
        for (const char* name : {"rbPrinter", "rbPreview", "spinCopies", "chkCollate", "chkDuplex", "btnPrinterSetup"})
            EXPECT_TRUE(ScriptedInteraction::child<QWidget>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(ScriptedInteraction::child<QWidget>(w, "rbFile")->isEnabled());
        w.grab().save(keepPath(QStringLiteral("output-options.png")));
        ScriptedInteraction::press(w, "btnCancel");
    });
    system.Execute(job);
    EXPECT_EQ(generated, 0);
}

// Cancel in the status window before the first page leaves generated at 0 and shows no preview.
TEST_F(ReportWindows, CancelInTheStatusWindowStopsTheReport)
{
    pressOk();
    person.on(QStringLiteral("ReportStatus"), [](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Report Status");
        ScriptedInteraction::press(w, "btnCancel");
    });
    system.Execute(job);
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(person.shownWindows, (QStringList{"OutputOptions", "ReportStatus"}));
}

// Save As runs twice inside the preview's own loop, each time answering the save dialog with a
// path and a filter. The handler then closes the preview with reject(), and the files are checked
// after Execute returns.
TEST_F(ReportWindows, PreviewShowsThePageAndSavesItAsPdfAndSnapshot)
{
    pressOk();
    const QString pdfFile = dir.filePath(QStringLiteral("fuel.pdf"));
    const QString snapshotFile = dir.filePath(QStringLiteral("fuel.ndr"));
    person.on(QStringLiteral("ReportPreview"), [&](QDialog& w) {
        auto& preview = static_cast<report::ReportPreview&>(w);
        EXPECT_EQ(w.windowTitle(), "Report Preview");
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.size(), QSize(1000, 700));
        EXPECT_FALSE(ScriptedInteraction::child<QWidget>(w, "btnPrint")->isEnabled()); // no printer
        EXPECT_EQ(preview.saveFilters(), (QStringList{kSnapshotFilter, kPdfFilter}));
        w.grab().save(keepPath(QStringLiteral("report-preview.png")));
        person.saveAsWith(pdfFile, kPdfFilter);
        ScriptedInteraction::press(w, "btnSaveAs");
        person.saveAsWith(snapshotFile, kSnapshotFilter);
        ScriptedInteraction::press(w, "btnSaveAs");
        w.reject();
    });
    system.Execute(job);
    EXPECT_EQ(generated, 1);
    // One generated page gives one status text; there are no printing texts because nothing went
    // to a printer.
    EXPECT_EQ(person.statusTexts, QStringList{"Generating page 1"});
    EXPECT_EQ(person.shownWindows,
              (QStringList{"OutputOptions", "ReportStatus", "ReportPreview", "SaveAsDialog", "SaveAsDialog"}));

    QFile saved(pdfFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1."));
    // One page object; the trailing newline in the pattern keeps "/Type /Pages" from matching.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    QFile::copy(pdfFile, keepPath(QStringLiteral("fuel-from-preview.pdf")));
    const QList<report::ReportPage> pages = report::Snapshot::load(snapshotFile);
    ASSERT_EQ(pages.size(), 1);
    // Finding the parameter text in the snapshot read back shows that the page's content was kept,
    // not just its count.
    EXPECT_NE(findText(pages[0], QStringLiteral(" 12,3 Bar")), nullptr);
}

TEST_F(ReportWindows, AFailedSaveShowsTheErrorAndThePreviewStaysOpen)
{
    MessageBoxRecorder boxes;
    pressOk();
    // A regular file named "file" sits where the target's folder would be, so the write to
    // file/fuel.pdf fails. The error box must name the path, and the preview must still be visible
    // after Save As returns.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = dir.filePath(QStringLiteral("file/fuel.pdf"));
    bool openAfterwards = false;
    person.on(QStringLiteral("ReportPreview"), [&](QDialog& w) {
        person.saveAsWith(target, kPdfFilter);
        ScriptedInteraction::press(w, "btnSaveAs");
        // Read inside the handler while the preview's loop still runs; after reject() the preview
        // would be hidden anyway.
        openAfterwards = w.isVisible();
        w.reject();
    });
    system.Execute(job);
    EXPECT_TRUE(openAfterwards);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Unable to write to %1.").arg(target));
}

TEST_F(ReportWindows, PrinterDestinationPrintsTheCopiesAsAJobTitledRaveReport)
{
    person.printers = {QStringLiteral("Workshop laser")};
    const QString output = dir.filePath(QStringLiteral("job.pdf"));
    // prepare gets the printer after the setup window's choices are applied and before printing,
    // so the test can check those choices and send the job to a PDF file.
    person.prepare = [&](QPrinter& printer) {
        EXPECT_EQ(printer.copyCount(), 2);
        EXPECT_EQ(printer.docName(), "Rave Report");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
    };
    person.on(QStringLiteral("OutputOptions"), [](QDialog& w) {
        ScriptedInteraction::child<QRadioButton>(w, "rbPrinter")->setChecked(true);
        ScriptedInteraction::child<QSpinBox>(w, "spinCopies")->setValue(2);
        ScriptedInteraction::press(w, "btnOk");
    });
    system.Execute(job);
    // A PDF job makes no copies itself, so the job holds both.
    EXPECT_EQ(person.statusTexts, (QStringList{"Generating page 1", "Printing page 1", "Printing page 1"}));
    EXPECT_FALSE(person.shownWindows.contains(QStringLiteral("ReportPreview")));
    QFile printed(output);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    // Two page objects, one per copy, from the single generated page.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 2);
    // The title is matched as UTF-16 text built by utf16.
    EXPECT_TRUE(bytes.contains("/Title (\xfe\xff" + utf16("Rave Report") + ")"));
}

namespace {

// One way the logo reaches a PDF: the setup window's destination, then either Print or Save As in
// the preview.
struct PdfRoute {
    const char* name;
    bool toPrinter;      // the setup window's destination
    bool previewPrints;  // in the preview: Print (else Save As PDF)
};

// Lets gtest print a route by its name in failure messages.
void PrintTo(const PdfRoute& route, std::ostream* os)
{
    *os << route.name;
}

class LogoInPdf : public ReportWindows, public ::testing::WithParamInterface<PdfRoute> {};

} // namespace

// All three routes write the same output file: the printer routes reach it through prepare, and
// Save As through saveAsWith. The image must come out as FlateDecode so that it can be compared
// exactly, pixel for pixel, with the logo resource.
TEST_P(LogoInPdf, KeepsEveryPixelOfItsPicture)
{
    const PdfRoute& route = GetParam();
    const QString output = dir.filePath(QStringLiteral("logo.pdf"));
    person.printers = {QStringLiteral("Workshop laser")};
    person.prepare = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
    };
    person.on(QStringLiteral("OutputOptions"), [&route](QDialog& w) {
        ScriptedInteraction::child<QRadioButton>(w, route.toPrinter ? "rbPrinter" : "rbPreview")->setChecked(true);
        ScriptedInteraction::press(w, "btnOk");
    });
    // Answers the print dialog whenever it appears, as it does after Print in the preview.
    person.on(QStringLiteral("PrintDialog"), [](QDialog& w) { w.accept(); });
    person.on(QStringLiteral("ReportPreview"), [&](QDialog& w) {
        if (route.previewPrints) {
            ScriptedInteraction::press(w, "btnPrint");
        } else {
            person.saveAsWith(output, kPdfFilter);
            ScriptedInteraction::press(w, "btnSaveAs");
        }
        w.reject();
    });
    system.Execute(job);

    QFile written(output);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<PdfImage> images = imagesOf(written.readAll());
    // Exactly one image, the logo, whichever path wrote the file.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].filter, "FlateDecode");
    const QImage logo = QImage(QStringLiteral(":/reports/VelkoLogo.bmp")).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(images[0].pixels.size(), logo.size());
    EXPECT_TRUE(images[0].pixels == logo) << "the logo's pixels differ from its picture";
}

// The name generator uses each route's name as the test suffix, so names must stay valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Routes, LogoInPdf,
                         ::testing::Values(PdfRoute{"PreviewSaveAs", false, false},
                                           PdfRoute{"PrinterDestination", true, false},
                                           PdfRoute{"PreviewPrint", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });
