// The engine's windows driven as a person would: the setup window's choices with and without a
// printer, Cancel in the setup and status windows, the preview with Save As, and a print job.
#include "MessageBoxRecorder.h"
#include "PdfRenderer.h"
#include "ReportPreview.h"
#include "ReportSystem.h"
#include "ScriptedInteraction.h"
#include "Snapshot.h"
#include "TemplateRig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPdfFilter = QStringLiteral("Adobe Acrobat (PDF) (*.pdf)");
const QString kSnapshotFilter = QStringLiteral("Rave Snapshot Files (*.ndr)");

QByteArray utf16(const char* text)
{
    QByteArray bytes;
    for (const char* c = text; *c; ++c)
        bytes.append('\0').append(*c);
    return bytes;
}

class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        rig.params.insert(QStringLiteral("Presion"), QStringLiteral(" 12,3 Bar"));
        rig.params.insert(QStringLiteral("Logotipo"), QStringLiteral("Velko"));
        system.setInteraction(&person);
        pdf = std::make_unique<report::PdfRenderer>(system);
        job.pageCount = 1;
        job.generatePage = [this](int) {
            ++generated;
            return rig.generate();
        };
    }

    void pressOk() { person.on(QStringLiteral("OutputOptions"), [](QDialog& w) { ScriptedInteraction::press(w, "btnOk"); }); }

    QTemporaryDir dir;
    TemplateRig rig{kTemplateCases[3]};
    ScriptedInteraction person;
    report::ReportSystem system{nullptr};
    std::unique_ptr<report::PdfRenderer> pdf;
    report::ReportJob job;
    int generated = 0;
};

} // namespace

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
    EXPECT_EQ(person.statusTexts, QStringList{"Generating page 1"});
    EXPECT_EQ(person.shownWindows,
              (QStringList{"OutputOptions", "ReportStatus", "ReportPreview", "SaveAsDialog", "SaveAsDialog"}));

    QFile saved(pdfFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1."));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    QFile::copy(pdfFile, keepPath(QStringLiteral("fuel-from-preview.pdf")));
    const QList<report::ReportPage> pages = report::Snapshot::load(snapshotFile);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NE(findText(pages[0], QStringLiteral(" 12,3 Bar")), nullptr);
}

TEST_F(ReportWindows, AFailedSaveShowsTheErrorAndThePreviewStaysOpen)
{
    MessageBoxRecorder boxes;
    pressOk();
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = dir.filePath(QStringLiteral("file/fuel.pdf"));
    bool openAfterwards = false;
    person.on(QStringLiteral("ReportPreview"), [&](QDialog& w) {
        person.saveAsWith(target, kPdfFilter);
        ScriptedInteraction::press(w, "btnSaveAs");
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
    EXPECT_EQ(bytes.count("/Type /Page\n"), 2);
    EXPECT_TRUE(bytes.contains("/Title (\xfe\xff" + utf16("Rave Report") + ")"));
}
