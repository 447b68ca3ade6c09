#include "hid/HidApiController.h"
#include "setup/TForm2.h"
#include "setup/TForm3.h"
#include "TForm1.h"
#include "ui/GuardedApplication.h"

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    ui::setApplicationTitle(QStringLiteral("Tarnvale"));

    hid::HidApiController hidCont;
    Form1Options options;
    options.executablePath = QCoreApplication::applicationFilePath();
    TForm1 form1(hidCont, options);
    // The details dialogs read the settings file from the folder the main window noted.
    TForm3 form3(form1.appDir(), &form1);
    TForm2 form2(form1.appDir(), &form1);
    form1.setDetailsDialogs(&form3, &form2);
    form1.show();
    return app.exec();
}
