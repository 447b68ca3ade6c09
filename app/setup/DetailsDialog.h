#pragma once

#include "settings/TesterSettings.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>

class QPushButton;

namespace ui {
class PromptEdit;
}

// One edit box of a details dialog: component name, prompt, the detail it edits, place.
struct DetailsField {
    const char* editName;
    const char* prompt;
    TesterSettings::Detail detail;
    QRect geometry;
};

// What tells the customer and the workshop dialog apart.
struct DetailsLayout {
    const char* windowName;
    const char* caption;
    std::array<DetailsField, 6> fields;
};

// A details dialog: six edit boxes with prompts bound to six details of the settings file,
// a "Save" and a "Cancel" button. Created once and shown modally again and
// again, so the boxes keep what they held when the dialog last closed. Neither Enter nor
// Escape saves or closes it; the close box does close it. Main thread only.
class DetailsDialog : public QDialog {
    Q_OBJECT
public:
    // Writes the six boxes' Text() in order, each at once, then closes the dialog. A refused
    // write throws ini::WriteError: the keys before it stay written, the dialog stays open.
    void btnSetupSaveClick();
    // Closes the dialog without writing; the boxes keep their text.
    void btnSetupCancelClick();

protected:
    // appDir: the program folder with its trailing separator, where the settings file lies.
    // Reads the six details into the boxes.
    DetailsDialog(const DetailsLayout& layout, const QString& appDir, QWidget* parent);

    TesterSettings& settings() { return settings_; }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    DetailsLayout layout_;
    TesterSettings settings_;
    std::array<ui::PromptEdit*, 6> edits_{};
    QPushButton* btnSetupSave = nullptr;
    QPushButton* btnSetupCancel = nullptr;
};
