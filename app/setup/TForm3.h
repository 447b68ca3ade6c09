#pragma once

#include "setup/DetailsDialog.h"

// The workshop details dialog (window "Form3"): the keys of section "Workshop_Details".
class TForm3 : public DetailsDialog {
    Q_OBJECT
public:
    // appDir: the program folder with its trailing separator.
    explicit TForm3(const QString& appDir, QWidget* parent = nullptr);

    // The settings file of appDir, for the dialog's life.
    TesterSettings& WorkshopIni() { return settings(); }
};
