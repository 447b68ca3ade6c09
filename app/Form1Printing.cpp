// Printing: the print operation of the saved screens and the report components.
#include "TForm1.h"

void TForm1::createReportComponents() {}

void TForm1::btnPrintCompressionClick() {}
void TForm1::btnPrintHPClick() {}
void TForm1::btnPrintAdblueClick() {}
void TForm1::btnPrintFuelClick() {}
void TForm1::btnPrintSavedCoolingClick() {}
void TForm1::btnPrintSavedOilClick() {}
void TForm1::btnPrintSavedFsiClick() {}
