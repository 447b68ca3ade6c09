#pragma once

#include <QDialog>
#include <QFlags>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace report {

class ReportInteraction;

enum class Destination { Printer, Preview };

// What the setup window offers.
enum class Setup {
    AllowSetup = 0x01,          // the setup window opens before the report runs
    AllowCopies = 0x02,
    AllowCollate = 0x04,
    AllowDuplex = 0x08,
    AllowDestPreview = 0x10,
    AllowDestPrinter = 0x20,
    AllowPrinterSetup = 0x40,
};
Q_DECLARE_FLAGS(Setups, Setup)
Q_DECLARE_OPERATORS_FOR_FLAGS(Setups)

// The setup window: destination (printer, preview; the file destination is shown and never
// offered), the printer, copies, collation, duplex and the printer's own page setup. Without a
// printer only the preview can be chosen and the printer's options are disabled. OK writes the
// choices into the printer and destination(), the printer destination always as a job for the
// chosen printer, never into a file; Cancel leaves both as they were.
class OutputOptionsDialog : public QDialog {
    Q_OBJECT
public:
    OutputOptionsDialog(const QString& title, Setups setups, Destination initial, QPrinter& printer,
                        const QStringList& printerNames, const QString& defaultPrinter,
                        ReportInteraction& interaction, QWidget* parent);

    Destination destination() const { return destination_; }
    // The printer chosen, empty when there is none to choose.
    QString printerName() const;

private:
    void accept() override;
    void updateEnabled();
    void printerSetup();

    Setups setups_;
    QPrinter& printer_;
    ReportInteraction& interaction_;
    Destination destination_;
    bool havePrinter_;
    QRadioButton* rbPrinter_ = nullptr;
    QRadioButton* rbPreview_ = nullptr;
    QRadioButton* rbFile_ = nullptr;
    QComboBox* cbPrinter_ = nullptr;
    QPushButton* btnPrinterSetup_ = nullptr;
    QSpinBox* spinCopies_ = nullptr;
    QCheckBox* chkCollate_ = nullptr;
    QCheckBox* chkDuplex_ = nullptr;
};

} // namespace report
