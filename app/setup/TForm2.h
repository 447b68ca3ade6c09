#pragma once

#include "setup/DetailsDialog.h"

// The customer details dialog (window "Form2"): the vehicle and customer keys of section
// "Customer_Details".
class TForm2 : public DetailsDialog {
    Q_OBJECT
public:
    // appDir: the program folder with its trailing separator.
    explicit TForm2(const QString& appDir, QWidget* parent = nullptr);

    // The settings file of appDir, for the dialog's life.
    TesterSettings& CustomerIni() { return settings(); }
};
