#include "TForm3.h"

namespace {

const DetailsLayout workshopLayout{
    "Form3",
    "Workshop details edition",
    "Workshop_Details",
    {{
        {"editName", "Insert Workshop name...", "Workshop_Name", QRect(8, 8, 401, 21)},
        {"editAdress1", "Insert address...", "Workshop_Address1", QRect(8, 35, 401, 21)},
        {"editAddress2", "Insert address additional...", "Workshop_Address2", QRect(8, 62, 401, 21)},
        {"editWebsite", "Insert website...", "Workshop_Website", QRect(8, 89, 401, 21)},
        {"editPhone", "Insert phone number...", "Workshop_Phone", QRect(8, 116, 195, 21)},
        {"editEmail", "Insert email address...", "Workshop_Email", QRect(214, 116, 195, 21)},
    }},
};

} // namespace

TForm3::TForm3(const QString& appDir, QWidget* parent)
    : DetailsDialog(workshopLayout, appDir, parent)
{
}
