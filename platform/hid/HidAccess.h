#pragma once

#include <QString>

namespace hid {

// What both programs say when a device with the tester's ids is present but the system
// refuses to open it (OnAccessDenied): `path` is the device node, `programFolder` the
// folder that holds the udev rule that gives the logged-in user access to the tester and its
// bootloader (the install step also puts it into the system's rules folder). Writes the line
// to standard error and returns it for the log.
QString reportAccessDenied(const QString& path, const QString& programFolder);

} // namespace hid
