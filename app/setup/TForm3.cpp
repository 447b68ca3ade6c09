/*
 * Builds the workshop details dialog from one fixed layout. Each entry ties an edit's object name
 * and placeholder to a settings detail and its rectangle, and the constructor passes the layout,
 * the folder and the parent to DetailsDialog.
 */
#include "setup/TForm3.h"

namespace {

using Detail = TesterSettings::Detail;

// The edits are found by these object names as written. Phone and email share the last row, 195
// wide each at x 8 and 214, filling the 401-wide span.
const DetailsLayout workshopLayout{
    "Form3",
    "Workshop details edition",
    {{
        {"editName", "Insert Workshop name...", Detail::WorkshopName, QRect(8, 8, 401, 21)},
        {"editAdress1", "Insert address...", Detail::WorkshopAddress1, QRect(8, 35, 401, 21)},
        {"editAddress2", "Insert address additional...", Detail::WorkshopAddress2, QRect(8, 62, 401, 21)},
        {"editWebsite", "Insert website...", Detail::WorkshopWebsite, QRect(8, 89, 401, 21)},
        {"editPhone", "Insert phone number...", Detail::WorkshopPhone, QRect(8, 116, 195, 21)},
        {"editEmail", "Insert email address...", Detail::WorkshopEmail, QRect(214, 116, 195, 21)},
    }},
};

} // namespace

TForm3::TForm3(const QString& appDir, QWidget* parent)
    : DetailsDialog(workshopLayout, appDir, parent)
{
}
