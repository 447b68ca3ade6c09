#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace hid {

// The report lengths that a HID report descriptor announces, counted as the HID capabilities
// count them: the longest report of each kind plus one byte for the report id (also when the device
// numbers no reports, as the host then sends a 0 id byte).
struct HidReportLayout {
    static constexpr quint16 kDefaultLength = 65; // the report id and 64 bytes

    bool numberedReports = false; // the descriptor declares report ids
    quint16 inputReportLength = kDefaultLength;
    quint16 outputReportLength = kDefaultLength;
};

// Parser of HID report descriptors (short and long items, Push and Pop of the global state).
class HidReportDescriptor {
public:
    // A kind of report that the descriptor announces none of keeps the default length; an
    // empty or malformed descriptor (an item cut short, Pop without Push, report id 0) gives
    // the default layout.
    static HidReportLayout parse(const QByteArray& descriptor);
};

} // namespace hid
