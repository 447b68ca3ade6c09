#include "TForm2.h"

namespace {

const DetailsLayout customerLayout{
    "Form2",
    "Customer details edition",
    "Customer_Details",
    {{
        {"editVIN", "Insert VIN number...", "VIN", QRect(8, 8, 401, 21)},
        {"editBrand", "Insert vehicle brand...", "Brand", QRect(8, 35, 401, 21)},
        {"editModel", "Insert vehicle model...", "Model", QRect(8, 62, 401, 21)},
        {"editPlate", "Insert vehicle plate...", "Plate", QRect(8, 89, 401, 21)},
        {"editName", "Insert customer name...", "Name", QRect(8, 116, 195, 21)},
        {"editSurname", "Insert customer surname...", "Surname", QRect(214, 116, 195, 21)},
    }},
};

} // namespace

TForm2::TForm2(const QString& appDir, QWidget* parent)
    : DetailsDialog(customerLayout, appDir, parent)
{
}
