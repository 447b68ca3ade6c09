#include "hid/HidApiController.h"
#include "InstanceLock.h"
#include "TPrincipal.h"
#include "ui/GuardedApplication.h"
#include "ui/MessageBox.h"

namespace {

// The exit code of a run that another flasher kept from starting.
constexpr int kRefusedExitCode = 2;

} // namespace

int main(int argc, char* argv[])
{
    ui::GuardedApplication application(argc, argv);
    ui::setApplicationTitle(TPrincipal::ApplicationTitle);
    // Taken before the controller exists: a refused run opens no device at all.
    korlune::InstanceLock lock(korlune::InstanceLock::runtimeFolder());
    if (!lock.tryLock()) {
        ui::MessageBox(nullptr, lock.refusal(), TPrincipal::ApplicationTitle, ui::MbIconError | ui::MbOk);
        return kRefusedExitCode;
    }
    hid::HidApiController hidCont;
    TPrincipal Principal(hidCont, QCoreApplication::applicationDirPath(), application.arguments().mid(1));
    return Principal.run();
}
