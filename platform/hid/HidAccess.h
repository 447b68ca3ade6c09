#pragma once

#include <QString>

namespace hid {

// What the programs say when a device with the tester's ids is present but the system refuses
// to open it (OnAccessDenied): `path` is the device node, `programFolder` the folder that holds
// the udev rule that gives the logged-in user access to the tester and its bootloader (the
// install step also puts it into the system's rules folder). Each writes its line to standard
// error and returns it for the log.

// The line of both programs: it names the node and the commands that install the rule and
// have udev apply it.
QString reportAccessDenied(const QString& path, const QString& programFolder);
// The main program's status bar while the refusal holds: the same commands, without the node.
QString accessDeniedStatus(const QString& programFolder);

} // namespace hid
