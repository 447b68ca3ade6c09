#pragma once

#include <QLatin1String>
#include <QtGlobal>

// Who the tester is on USB. Its running firmware and its bootloader share the vendor and
// product ids and the manufacturer; the product string tells them apart. The main program
// and the flasher recognise their device by these, and the simulated devices announce them.
namespace device {

inline constexpr quint16 VendorId = 0x04D8;
inline constexpr quint16 ProductId = 0xF394;
inline constexpr QLatin1String Manufacturer{"Quorvex"};
// The running firmware.
inline constexpr QLatin1String TesterProduct{"Multifunction tester"};
// The bootloader, which takes the firmware image.
inline constexpr QLatin1String BootloaderProduct{"USB HID Bootloader"};

} // namespace device
