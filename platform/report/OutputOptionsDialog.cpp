/*
 * Builds the modal setup window over a QPrinter that the caller owns and this class keeps by
 * reference. The printer group's controls start from the printer's current name, copies, collation
 * and duplex. The constructor settles the starting destination from the Setups flags and from
 * whether any printer names were given. updateEnabled turns each control on or off from the same
 * two inputs. Page setup opens QPageSetupDialog on that same printer, and accept copies the
 * controls back into it.
 */
#include "report/OutputOptionsDialog.h"

#include "report/ReportInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report {

OutputOptionsDialog::OutputOptionsDialog(const QString& title, Setups setups, Destination initial,
                                         QPrinter& printer, const QStringList& printerNames,
                                         const QString& defaultPrinter, ReportInteraction& interaction,
                                         QWidget* parent)
    : QDialog(parent), setups_(setups), printer_(printer), interaction_(interaction), destination_(initial),
      havePrinter_(!printerNames.isEmpty())
{
    setObjectName(QStringLiteral("OutputOptions"));
    setWindowTitle(title);
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* destinationBox = new QGroupBox(QStringLiteral("Report Destination"), this);
    rbPrinter_ = new QRadioButton(QStringLiteral("Printer"), destinationBox);
    rbPrinter_->setObjectName(QStringLiteral("rbPrinter"));
    rbPreview_ = new QRadioButton(QStringLiteral("Preview"), destinationBox);
    rbPreview_->setObjectName(QStringLiteral("rbPreview"));
    rbFile_ = new QRadioButton(QStringLiteral("File"), destinationBox);
    rbFile_->setObjectName(QStringLiteral("rbFile"));
    // The file button is shown but never enabled, so accept never finds it checked.
    rbFile_->setEnabled(false);
    auto* destinations = new QVBoxLayout(destinationBox);
    destinations->addWidget(rbPrinter_);
    destinations->addWidget(rbPreview_);
    destinations->addWidget(rbFile_);
    destinations->addStretch();

    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    printerBox->setObjectName(QStringLiteral("grpPrinter"));
    cbPrinter_ = new QComboBox(printerBox);
    cbPrinter_->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter_->setMinimumWidth(220);
    if (havePrinter_) {
        cbPrinter_->addItems(printerNames);
        // A name already set on the printer wins over the system default; a name missing from the
        // list gives index -1, which is clamped to the first entry.
        const QString current = printer_.printerName().isEmpty() ? defaultPrinter : printer_.printerName();
        cbPrinter_->setCurrentIndex(std::max(0, int(printerNames.indexOf(current))));
    } else {
        // The placeholder text is never read back: printerName returns empty and accept leaves the
        // printer alone when havePrinter_ is false.
        cbPrinter_->addItem(QStringLiteral("No printer available"));
    }
    btnPrinterSetup_ = new QPushButton(QStringLiteral("Setup..."), printerBox);
    btnPrinterSetup_->setObjectName(QStringLiteral("btnPrinterSetup"));
    btnPrinterSetup_->setAutoDefault(false);
    spinCopies_ = new QSpinBox(printerBox);
    spinCopies_->setObjectName(QStringLiteral("spinCopies"));
    spinCopies_->setRange(1, 999);
    spinCopies_->setValue(std::max(1, printer_.copyCount()));
    spinCopies_->setMaximumWidth(90);
    chkCollate_ = new QCheckBox(QStringLiteral("Collate"), printerBox);
    chkCollate_->setObjectName(QStringLiteral("chkCollate"));
    chkCollate_->setChecked(printer_.collateCopies());
    chkDuplex_ = new QCheckBox(QStringLiteral("Duplex"), printerBox);
    chkDuplex_->setObjectName(QStringLiteral("chkDuplex"));
    chkDuplex_->setChecked(printer_.duplex() != QPrinter::DuplexNone);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(cbPrinter_, 1);
    printerRow->addWidget(btnPrinterSetup_);
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(QStringLiteral("Name"), printerRow);
    printerForm->addRow(QStringLiteral("Copies"), spinCopies_);
    printerForm->addRow(QString(), chkCollate_);
    printerForm->addRow(QString(), chkDuplex_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnPrinterSetup_, &QPushButton::clicked, this, &OutputOptionsDialog::printerSetup);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(destinationBox);
    boxes->addWidget(printerBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(buttons);

    // The destination becomes Preview when there is no printer or the printer destination is not
    // allowed, and then becomes Printer when a printer exists and preview is not allowed. For
    // example, with a printer and neither AllowDest flag set, the first test gives Preview and the
    // second turns it into Printer. Without a printer the result is always Preview.
    if (!havePrinter_ || !setups_.testFlag(Setup::AllowDestPrinter))
        destination_ = Destination::Preview;
    if (!setups_.testFlag(Setup::AllowDestPreview) && havePrinter_)
        destination_ = Destination::Printer;
    (destination_ == Destination::Printer ? rbPrinter_ : rbPreview_)->setChecked(true);
    updateEnabled();
    // The size is fixed to what the layout asks for once all widgets exist, so the window cannot
    // be resized.
    setFixedSize(sizeHint());
}

void OutputOptionsDialog::updateEnabled()
{
    // Every printer-side control needs a printer, and all of them except the name list also need
    // their own flag; the preview button depends on its flag alone.
    rbPrinter_->setEnabled(havePrinter_ && setups_.testFlag(Setup::AllowDestPrinter));
    rbPreview_->setEnabled(setups_.testFlag(Setup::AllowDestPreview));
    cbPrinter_->setEnabled(havePrinter_);
    btnPrinterSetup_->setEnabled(havePrinter_ && setups_.testFlag(Setup::AllowPrinterSetup));
    spinCopies_->setEnabled(havePrinter_ && setups_.testFlag(Setup::AllowCopies));
    chkCollate_->setEnabled(havePrinter_ && setups_.testFlag(Setup::AllowCollate));
    chkDuplex_->setEnabled(havePrinter_ && setups_.testFlag(Setup::AllowDuplex));
}

void OutputOptionsDialog::printerSetup()
{
    // The combo's current choice is written to the printer first, so the page setup dialog edits
    // that printer's settings.
    printer_.setPrinterName(cbPrinter_->currentText());
    QPageSetupDialog dialog(&printer_, this);
    execModal(dialog, interaction_);
}

QString OutputOptionsDialog::printerName() const
{
    // Returns empty, rather than the placeholder text the combo shows, when there are no printers.
    return havePrinter_ ? cbPrinter_->currentText() : QString();
}

void OutputOptionsDialog::accept()
{
    // Any state with the printer button unchecked reads as Preview, because the file button can
    // never be checked.
    destination_ = rbPrinter_->isChecked() ? Destination::Printer : Destination::Preview;
    if (havePrinter_) {
        // The printer destination sends a job to the chosen queue, also after the preview's print
        // dialog left the printer writing into a file.
        if (destination_ == Destination::Printer)
            printer_.setOutputFileName(QString());
        // These are applied only when a printer exists; a checked Duplex box maps to DuplexAuto
        // rather than to a particular side.
        printer_.setPrinterName(cbPrinter_->currentText());
        printer_.setCopyCount(spinCopies_->value());
        printer_.setCollateCopies(chkCollate_->isChecked());
        printer_.setDuplex(chkDuplex_->isChecked() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    }
    QDialog::accept();
}

} // namespace report
