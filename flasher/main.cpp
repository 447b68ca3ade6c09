#include "GuardedApplication.h"
#include "HidApiController.h"
#include "TPrincipal.h"

int main(int argc, char* argv[])
{
    ui::GuardedApplication application(argc, argv);
    ui::setApplicationTitle(TPrincipal::ApplicationTitle);
    hid::HidApiController hidCont;
    TPrincipal Principal(hidCont, QCoreApplication::applicationDirPath(), application.arguments().mid(1));
    return Principal.run();
}
