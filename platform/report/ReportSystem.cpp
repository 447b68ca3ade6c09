/*
 * Runs report jobs. Execute may show the output setup, then generates every page with an optional
 * status window, then prints or opens the preview. generate and print step through StatusShown,
 * which runs events between pages so a Cancel is seen; both stop when it is pressed. The printer
 * is created on first use and kept, so settings from the setup, the print dialog and earlier jobs
 * carry over.
 */
#include "report/ReportSystem.h"

#include "report/JobRefusal.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"
#include "report/ReportInteraction.h"
#include "report/ReportPreview.h"
#include "report/ReportStatusWindow.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace report {

namespace {

// Shows the status window while it lives, when the engine shows one.
class StatusShown {
public:
    StatusShown(bool show, const QString& title, QWidget* parent, ReportInteraction& interaction)
    {
        // With status off there is no window; page() then only runs events and never reports a
        // cancel.
        if (!show)
            return;
        window_ = std::make_unique<ReportStatusWindow>(title, parent);
        window_->show();
        interaction.shown(*window_);
    }
    ~StatusShown()
    {
        if (window_)
            window_->hide();
    }

    // Shows the page's line and lets the program's events run; false when Cancel was pressed.
    bool page(const QString& format, int number)
    {
        // Events run before the check so a pending Cancel click is counted, and again afterwards
        // so the new line paints.
        QCoreApplication::processEvents();
        if (cancelled())
            return false;
        if (window_)
            window_->showPage(format, number);
        QCoreApplication::processEvents();
        return !cancelled();
    }
    bool cancelled() const { return window_ && window_->cancelled(); }

private:
    std::unique_ptr<ReportStatusWindow> window_;
};

} // namespace

ReportSystem::ReportSystem(QWidget* window)
    : QObject(window), window_(window), ownInteraction_(std::make_unique<ReportInteraction>())
{
    setObjectName(QStringLiteral("RvSystem1"));
}

ReportSystem::~ReportSystem() = default;

QPrinter& ReportSystem::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void ReportSystem::setInteraction(ReportInteraction* interaction)
{
    interaction_ = interaction;
}

ReportInteraction& ReportSystem::interaction() const
{
    // Setting a null interaction falls back to the system's own.
    return interaction_ ? *interaction_ : *ownInteraction_;
}

void ReportSystem::addRenderer(const ReportRenderer* renderer)
{
    // Registering the same renderer twice keeps one entry.
    if (!renderers_.contains(renderer))
        renderers_.push_back(renderer);
}

void ReportSystem::removeRenderer(const ReportRenderer* renderer)
{
    renderers_.removeAll(renderer);
}

void ReportSystem::Execute(const ReportJob& job)
{
    Destination destination = DefaultDest;
    if (SystemSetups.testFlag(Setup::AllowSetup)) {
        OutputOptionsDialog setup(TitleSetup, SystemSetups, DefaultDest, printer(), interaction().printerNames(),
                                  interaction().defaultPrinterName(), interaction(), window_);
        // Cancelling the setup ends the run before any page is generated.
        if (execModal(setup, interaction()) != QDialog::Accepted)
            return;
        destination = setup.destination();
        // A job for a printer removed while the window was open would be lost without a word.
        if (destination == Destination::Printer && !interaction().printerNames().contains(setup.printerName()))
            throw ReportError(QStringLiteral("The printer %1 is not available").arg(setup.printerName()));
    } else if (interaction().printerNames().isEmpty()) {
        // Without the setup and without printers, the pages always go to the preview.
        destination = Destination::Preview;
    }

    const std::optional<QList<ReportPage>> pages = generate(job);
    if (!pages)
        return;
    if (destination == Destination::Printer) {
        print(*pages, window_);
        return;
    }
    ReportPreview preview(*this, *pages, window_);
    execModal(preview, interaction());
}

std::optional<QList<ReportPage>> ReportSystem::generate(const ReportJob& job)
{
    StatusShown status(SystemOptions.testFlag(Option::ShowStatus), TitleStatus, window_, interaction());
    QList<ReportPage> pages;
    for (int i = 0; i < job.pageCount; ++i) {
        if (!status.page(SystemFiler.StatusFormat, i + 1))
            return std::nullopt;
        // An exception from generatePage leaves the loop, and StatusShown's destructor still hides
        // the window.
        pages.push_back(job.generatePage(i));
    }
    // Catches a Cancel pressed while the last page was being generated.
    QCoreApplication::processEvents();
    if (status.cancelled())
        return std::nullopt;
    return pages;
}

void ReportSystem::print(const QList<ReportPage>& pages, QWidget* parent)
{
    QPrinter& printer = this->printer();
    printer.setDocName(SystemPrinter.Title);
    printer.setFullPage(true);
    if (!pages.isEmpty())
        printer.setPageSize(QPageSize(pages.front().paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    interaction().preparePrinter(printer);

    StatusShown status(SystemOptions.testFlag(Option::ShowStatus), TitleStatus, parent, interaction());
    // Where the print system makes no copies itself, the job holds each copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<qsizetype> order;
    // With 3 pages and 2 copies, the order is 0,1,2,0,1,2 when collated and 0,0,1,1,2,2 otherwise.
    // When the printer makes the copies itself, the order is just 0,1,2.
    for (qsizetype outer = 0; outer < (printer.collateCopies() ? copies : pages.size()); ++outer) {
        for (qsizetype inner = 0; inner < (printer.collateCopies() ? pages.size() : copies); ++inner)
            order.push_back(printer.collateCopies() ? inner : outer);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer %1 cannot print").arg(printer.printerName()));
    for (qsizetype k = 0; k < order.size(); ++k) {
        if (!status.page(SystemPrinter.StatusFormat, int(order[k]) + 1)) {
            // Cancel aborts the print job instead of ending it.
            printer.abort();
            return;
        }
        if (k > 0)
            printer.newPage();
        const ReportPage& page = pages[order[k]];
        const double dotsPerMm = printer.resolution() / 25.4;
        // The target is the paper in printer dots, scaled by ScaleX and ScaleY percent: 210 mm at
        // 600 dpi and 100% is about 4961 dots wide. Full-page mode puts the origin at the paper
        // corner.
        PagePainter::paint(painter, page,
                           QRectF(0, 0, page.paperMm.width() * dotsPerMm * SystemPrinter.ScaleX / 100,
                                  page.paperMm.height() * dotsPerMm * SystemPrinter.ScaleY / 100));
    }
    painter.end();
    // Checked once the painter has ended; a non-empty text from jobRefusal is raised as an error
    // naming the printer.
    const QString refusal = jobRefusal(printer);
    if (!refusal.isEmpty())
        throw ReportError(QStringLiteral("The printer %1 did not take the job: %2").arg(printer.printerName(), refusal));
}

} // namespace report
