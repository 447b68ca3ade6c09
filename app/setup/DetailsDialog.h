#pragma once

#include "IniFile.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>

class QPushButton;

namespace ui {
class PromptEdit;
}

// One edit box of a details dialog: component name, prompt, key in the section, place.
struct DetailsField {
    const char* editName;
    const char* prompt;
    const char* key;
    QRect geometry;
};

// What tells the customer and the workshop dialog apart.
struct DetailsLayout {
    const char* windowName;
    const char* caption;
    const char* section;
    std::array<DetailsField, 6> fields;
};

// A details dialog: six edit boxes with prompts bound to six keys of one section of
// "Tester.ini", a "Save" and a "Cancel" button. Created once and shown modally again and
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
    // appDir: the program folder with its trailing separator; the settings file is
    // appDir + "Tester.ini". Reads the six keys into the boxes.
    DetailsDialog(const DetailsLayout& layout, const QString& appDir, QWidget* parent);

    ini::IniFile& settings() { return settings_; }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    DetailsLayout layout_;
    ini::IniFile settings_;
    std::array<ui::PromptEdit*, 6> edits_{};
    QPushButton* btnSetupSave = nullptr;
    QPushButton* btnSetupCancel = nullptr;
};
