#pragma once

#include <QtGlobal>

// The largest file each reader and download takes: each far above what the file holds in use,
// so that a FIFO, a link to a device or a server without end meets a clear refusal instead of
// filling memory or the disk.
namespace files {

// "version.ini": two sections of one key each.
inline constexpr qint64 VersionFileMaxBytes = 64 * 1024;
// "Tester.ini": a dozen short keys; values are read up to 2047 characters.
inline constexpr qint64 SettingsFileMaxBytes = 1024 * 1024;
// The firmware image: 0xA8000 bytes of data below the bootloader take about 2 MB of Intel HEX.
inline constexpr qint64 FirmwareImageMaxBytes = 16 * 1024 * 1024;
// A release of the main program, signature included.
inline constexpr qint64 ProgramMaxBytes = 256 * 1024 * 1024;

} // namespace files
