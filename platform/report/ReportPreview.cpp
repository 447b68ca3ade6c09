/*
 * A modal preview that stacks one PageView per page in a scroll area below a Print and a Save As
 * button. Save As lists the snapshot and the system's registered renderers, then dispatches on the
 * chosen filter text. Print edits the system's shared printer in a print dialog and then prints
 * through the system. Both dialogs run through execModal so the interaction sees them.
 */
#include "report/ReportPreview.h"

#include "report/PageView.h"
#include "report/ReportError.h"
#include "report/ReportInteraction.h"
#include "report/ReportSystem.h"
#include "report/Snapshot.h"
#include "ui/GuardedApplication.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {

namespace {

QString filterOf(const ReportRenderer& renderer)
{
    return QStringLiteral("%1 (%2)").arg(renderer.displayName(), renderer.filePattern());
}

QString suffixOf(const QString& filter)
{
    // "PDF (*.pdf)" gives "pdf": the text after the last "*.", without its closing bracket. A
    // filter with no "*." gives the empty suffix.
    const qsizetype dot = filter.lastIndexOf(QLatin1String("*."));
    return dot < 0 ? QString() : filter.mid(dot + 2).chopped(1);
}

} // namespace

ReportPreview::ReportPreview(ReportSystem& system, QList<ReportPage> pages, QWidget* parent)
    : QDialog(parent), system_(system), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(system_.TitlePreview);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint) & ~Qt::WindowContextHelpButtonHint);
    resize(system_.SystemPreview.FormWidth, system_.SystemPreview.FormHeight);

    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    // Not auto-default, so pressing Enter in the window does not trigger print or save.
    print->setAutoDefault(false);
    // Print needs the option and at least one printer from the interaction.
    print->setEnabled(system_.SystemOptions.testFlag(Option::AllowPrintFromPreview)
                      && !system_.interaction().printerNames().isEmpty());
    connect(print, &QPushButton::clicked, this, [this] { ui::guarded([this] { PrintClick(); }); });
    auto* save = new QPushButton(QStringLiteral("Save As"), this);
    save->setObjectName(QStringLiteral("btnSaveAs"));
    save->setAutoDefault(false);
    save->setEnabled(system_.SystemOptions.testFlag(Option::AllowSaveFromPreview));
    connect(save, &QPushButton::clicked, this, [this] { ui::guarded([this] { SaveAsClick(); }); });

    auto* sheets = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheets);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    // Each PageView keeps a reference to an element of pages_, so pages_ must not change while the
    // views exist.
    for (const ReportPage& page : pages_)
        sheetLayout->addWidget(new PageView(page, system_.SystemPreview.ZoomFactor, system_.SystemPreview.ShadowDepth, sheets));
    QPalette desk = sheets->palette();
    // The same grey as the views' desk, so the space beside narrower sheets matches.
    desk.setColor(QPalette::Window, QColor(128, 128, 128));
    sheets->setPalette(desk);
    sheets->setAutoFillBackground(true);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox"));
    scroll->setWidget(sheets);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Resizable, so the sheets widget takes the viewport's width and each PageView can centre its
    // sheet.
    scroll->setWidgetResizable(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(print);
    tools->addWidget(save);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(scroll, 1);
}

QStringList ReportPreview::saveFilters() const
{
    QStringList filters{QString::fromLatin1(Snapshot::FilterText)};
    for (const ReportRenderer* renderer : system_.renderers())
        filters << filterOf(*renderer);
    return filters;
}

void ReportPreview::saveTo(const QString& fileName, const QString& filter) const
{
    if (filter == QLatin1String(Snapshot::FilterText)) {
        Snapshot::save(pages_, fileName);
        return;
    }
    // Renderers are matched by their exact filter text. If two match, the first registered wins;
    // an unknown filter throws.
    for (const ReportRenderer* renderer : system_.renderers()) {
        if (filterOf(*renderer) == filter) {
            renderer->render(pages_, fileName);
            return;
        }
    }
    throw ReportError(QStringLiteral("No output of the type %1").arg(filter));
}

void ReportPreview::SaveAsClick()
{
    QFileDialog dialog(this, QStringLiteral("Save As"));
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(saveFilters());
    // The default suffix starts as the snapshot's and follows the selected filter, so a name typed
    // without an extension gets the matching one.
    dialog.setDefaultSuffix(suffixOf(saveFilters().front()));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    // Cancelling, or accepting with no file chosen, returns without saving.
    if (execModal(dialog, system_.interaction()) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveTo(dialog.selectedFiles().front(), dialog.selectedNameFilter());
}

void ReportPreview::PrintClick()
{
    // The dialog edits the system's own printer, so choices made here carry into print() and later
    // jobs.
    QPrintDialog dialog(&system_.printer(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (execModal(dialog, system_.interaction()) != QDialog::Accepted)
        return;
    system_.print(pages_, this);
}

} // namespace report
