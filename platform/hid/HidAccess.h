#pragma once

#include <QString>

namespace hid {

// What the programs say when a device with the tester's ids is present but the system refuses
// to open it (OnAccessDenied): `path` is the device node, `programFolder` the folder that holds
// the udev rule that gives the logged-in user access to the tester and its bootloader (the
// install step also puts it into the system's rules folder). Each writes its line to standard
// error and returns it for the log.

// The flasher's line: it names the rule and the system's rules folder.
QString reportAccessDenied(const QString& path, const QString& programFolder);
// The main program's line: it names the commands that install the rule and have udev apply it.
QString reportAccessDeniedWithCommands(const QString& path, const QString& programFolder);
// The short form of the main program's line, for its status bar while the refusal holds.
QString accessDeniedStatus();

} // namespace hid
