/*
 * Lists, for each details dialog, how to create it on a program folder, how to reach its settings
 * object, and what the user and the file should see: window name, caption, section, and six fields
 * with edit name, prompt, key and geometry. DetailsDialogTest runs each of its tests once per
 * entry. Because settingsOf casts to the concrete dialog type, it must stay paired with the create
 * beside it.
 */
#pragma once

#include "setup/TForm2.h"
#include "setup/TForm3.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <ostream>

// What a user and the settings file see of each details dialog, written out independently
// of the dialogs' own tables.
struct FieldCase {
    const char* editName;
    const char* prompt;
    const char* key; // in the dialog's section
    QRect geometry;
};

struct LayoutCase {
    const char* windowName;
    const char* caption;
    const char* section;
    // Six fields, in the order of the tab chain and of the keys Save writes.
    std::array<FieldCase, 6> fields;
};

struct DialogCase {
    const char* name;
    std::unique_ptr<DetailsDialog> (*create)(const QString& appDir);
    TesterSettings& (*settingsOf)(DetailsDialog& dialog);
    LayoutCase layout;
};

// Rows sit 27 pixels apart starting at y 8. The last row is split into two 195-wide boxes at x 8
// and 214, whose right edges at 203 and 409 line up with the full boxes' 8 + 401.
inline const DialogCase dialogCases[] = {
    {"Customer",
     [](const QString& appDir) -> std::unique_ptr<DetailsDialog> { return std::make_unique<TForm2>(appDir); },
     [](DetailsDialog& dialog) -> TesterSettings& { return static_cast<TForm2&>(dialog).CustomerIni(); },
     {"Form2",
      "Customer details edition",
      "Customer_Details",
      {{
          {"editVIN", "Insert VIN number...", "VIN", {8, 8, 401, 21}},
          {"editBrand", "Insert vehicle brand...", "Brand", {8, 35, 401, 21}},
          {"editModel", "Insert vehicle model...", "Model", {8, 62, 401, 21}},
          {"editPlate", "Insert vehicle plate...", "Plate", {8, 89, 401, 21}},
          {"editName", "Insert customer name...", "Name", {8, 116, 195, 21}},
          {"editSurname", "Insert customer surname...", "Surname", {214, 116, 195, 21}},
      }}}},
    {"Workshop",
     [](const QString& appDir) -> std::unique_ptr<DetailsDialog> { return std::make_unique<TForm3>(appDir); },
     [](DetailsDialog& dialog) -> TesterSettings& { return static_cast<TForm3&>(dialog).WorkshopIni(); },
     {"Form3",
      "Workshop details edition",
      "Workshop_Details",
      {{
          {"editName", "Insert Workshop name...", "Workshop_Name", {8, 8, 401, 21}},
          {"editAdress1", "Insert address...", "Workshop_Address1", {8, 35, 401, 21}},
          {"editAddress2", "Insert address additional...", "Workshop_Address2", {8, 62, 401, 21}},
          {"editWebsite", "Insert website...", "Workshop_Website", {8, 89, 401, 21}},
          {"editPhone", "Insert phone number...", "Workshop_Phone", {8, 116, 195, 21}},
          {"editEmail", "Insert email address...", "Workshop_Email", {214, 116, 195, 21}},
      }}}},
};

// Makes gtest show the case by the dialog's name.
inline void PrintTo(const DialogCase& dialog, std::ostream* out)
{
    *out << dialog.name;
}
