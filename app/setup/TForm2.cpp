/*
 * Builds the customer details dialog from one fixed layout. Each entry ties an edit's object name
 * and placeholder to a settings detail and its rectangle, and the constructor hands the layout,
 * the folder and the parent to DetailsDialog.
 */
#include "setup/TForm2.h"

namespace {

using Detail = TesterSettings::Detail;

// Rows are 27 apart; name and surname share the fifth row as two 195-wide edits, at 8 and at 214,
// which together end where the 401-wide rows above end.
const DetailsLayout customerLayout{
    "Form2",
    "Customer details edition",
    {{
        {"editVIN", "Insert VIN number...", Detail::Vin, QRect(8, 8, 401, 21)},
        {"editBrand", "Insert vehicle brand...", Detail::Brand, QRect(8, 35, 401, 21)},
        {"editModel", "Insert vehicle model...", Detail::Model, QRect(8, 62, 401, 21)},
        {"editPlate", "Insert vehicle plate...", Detail::Plate, QRect(8, 89, 401, 21)},
        {"editName", "Insert customer name...", Detail::Name, QRect(8, 116, 195, 21)},
        {"editSurname", "Insert customer surname...", Detail::Surname, QRect(214, 116, 195, 21)},
    }},
};

} // namespace

TForm2::TForm2(const QString& appDir, QWidget* parent)
    : DetailsDialog(customerLayout, appDir, parent)
{
}
