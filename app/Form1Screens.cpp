// The screen switch: one screen of the common rectangle at a time.
#include "TForm1.h"

#include "GradientGroupBox.h"

#include <QPushButton>

namespace {

struct SwitchBlock {
    const char* code;
    const char* logText;
    ui::GradientGroupBox* TForm1::*screen; // none for the menu and the sensor selection
};

// Tested in this order.
const SwitchBlock kBlocks[] = {
    {"SADB", "Activando pantalla AdBlue...", &TForm1::GroupAdBlueSaved},
    {"SFUE", "Activando pantalla Fuel...!", &TForm1::GroupFuelSaved},
    {"SCOO", "Activando pantalla Cooling...!", &TForm1::GroupSavedCooling},
    {"SOIL", "Activando pantalla Saved Oil...!", &TForm1::GroupSavedOil},
    {"SHPD", "Activando pantalla Saved Common Rail...!", &TForm1::GroupSavedHP},
    {"SFSI", "Activando pantalla Saved FSI...!", &TForm1::GroupSavedFsi},
    {"COM1", "Activando pantalla compresimetro...", &TForm1::GroupCompression},
    {"OIL_", "Activando pantalla aceite...", &TForm1::GroupOil},
    {"M003", "Activando pantalla Manometro -1 a 3 Bar...", &TForm1::GroupM003},
    {"LOSS", "Activando pantalla fugas cilindros...", &TForm1::GroupLoss},
    {"VACU", "Activando pantalla vacuometro...", &TForm1::GroupVacuum},
    {"FUEL", "Activando pantalla presión gasolina...", &TForm1::GroupFuel},
    {"ADBL", "Activando pantalla presión AdBlue...", &TForm1::GroupAdblue},
    {"COOL", "Activando pantalla presión Cooling...", &TForm1::GroupCooling},
    {"M300", "Activando pantalla manometro 300 Bar...", &TForm1::GroupM300},
    {"M2K_", "Activando pantalla manometro 2000 Bar...", &TForm1::GroupM2K_},
    {"CRHP", "Activando pantalla Alta presión common rail...", &TForm1::GroupCRHP},
    {"HPPE", "Activando pantalla FSI...", &TForm1::GroupFSI},
    {"PART", "Activando pantalla presión filtro particulas...", &TForm1::GroupParticle},
    {"MENU", "Activando pantalla menú...", nullptr},
    {"SELS", "Activando pantalla selección sensor...", nullptr},
};

struct SwitchValue {
    const char* code;
    long double TForm1::*value;
    long double start;
};

// What a switch to a live screen, and its reset button, set its running values to.
const SwitchValue kSwitchValues[] = {
    {"OIL_", &TForm1::MaxOil, 0},       {"M003", &TForm1::MaxM003, -1},
    {"M003", &TForm1::MinM003, 3},      {"LOSS", &TForm1::MaxLoss, 0},
    {"VACU", &TForm1::MaxVacuum, 0},    {"FUEL", &TForm1::MaxFuel, 0},
    {"ADBL", &TForm1::MaxAdblue, 0},    {"COOL", &TForm1::MaxCooling, 0},
    {"M300", &TForm1::MaxM300, 0},      {"M2K_", &TForm1::MaxM2K, 0},
    {"CRHP", &TForm1::MaxCRHP, 0},      {"HPPE", &TForm1::MaxHPPE, 0},
    {"PART", &TForm1::MaxParticle, 0},
};

} // namespace

void TForm1::ActivarPantalla(const QString& Funcion)
{
    setSavedTestButtonsVisible(false);
    for (const SwitchBlock& block : kBlocks) {
        const QString code = QString::fromLatin1(block.code);
        if (Funcion != code || ActiveScreen == code)
            continue;
        HideGroups();
        WriteMemo1(QString::fromUtf8(block.logText));
        ActiveScreen = code;
        if (block.screen)
            (this->*block.screen)->show();
        else if (code == QLatin1String("MENU"))
            setSavedTestButtonsVisible(true);
        ResetRunningValues(code);
    }
    PollReady = true;
}

void TForm1::ResetRunningValues(const QString& code)
{
    for (const SwitchValue& value : kSwitchValues) {
        if (code == QLatin1String(value.code))
            this->*value.value = value.start;
    }
}

void TForm1::HideGroups()
{
    for (ui::GradientGroupBox* group : findChildren<ui::GradientGroupBox*>())
        group->hide();
}
