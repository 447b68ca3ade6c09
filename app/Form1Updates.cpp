// Updates: the version check, the downloads of the executable and the firmware, the start of
// the flasher, and the exchange of a downloaded executable at shutdown.
#include "TForm1.h"

void TForm1::createUpdateComponents() {}

void TForm1::FormActivate() {}

void TForm1::pnlUpdateClick() {}

void TForm1::closeUpdateConnection() {}

void TForm1::installDownloadedExecutable() {}
