// The screen switch: one screen of the common rectangle at a time.
#include "TForm1.h"

#include "ui/GradientGroupBox.h"

void TForm1::ActivarPantalla(const QString& Funcion)
{
    Tester->ActivarPantalla(Funcion);
}

void TForm1::HideGroups()
{
    for (ui::GradientGroupBox* group : findChildren<ui::GradientGroupBox*>())
        group->hide();
}

void TForm1::hideScreens()
{
    HideGroups();
}

void TForm1::showScreen(const tester::FunctionRow& row)
{
    widgets(row).screen->show();
}
