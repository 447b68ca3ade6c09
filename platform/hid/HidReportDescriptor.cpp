/*
 * Walks a HID report descriptor item by item and turns it into report lengths. Global items update
 * a current state of report size, count and id, which Push and Pop save to and restore from a
 * stack. Each Input or Output Main item adds size times count bits to the running total of that
 * kind for the current report id. After the walk, each kind's length is its longest report in
 * whole bytes plus one id byte. An item that runs past the end, an id of 0 or above 255, or a Pop
 * on an empty stack makes parse return a default layout.
 */
#include "hid/HidReportDescriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace hid {

namespace {

enum ItemType : quint8 { Main = 0, Global = 1 };
enum MainTag : quint8 { Input = 0x8, Output = 0x9 };
enum GlobalTag : quint8 { ReportSize = 0x7, ReportId = 0x8, ReportCount = 0x9, Push = 0xA, Pop = 0xB };

constexpr quint8 kLongItemPrefix = 0xFE;
// The capabilities hold 16-bit lengths; counting stops there, so no sum can overflow.
constexpr quint64 kMaxBits = 8ull * 0xFFFF;

struct GlobalState {
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    quint8 reportId = 0;
};

using BitsPerReport = std::map<quint8, quint64>;

// Both the product and the new total are capped at kMaxBits, so a report size of 8 with a count of
// 100000 counts as 524280 bits.
void addBits(BitsPerReport& bits, const GlobalState& g)
{
    // A report id not seen yet starts at 0 bits; id 0 collects the reports of a descriptor that
    // declares no ids.
    quint64& total = bits[g.reportId];
    total = std::min(kMaxBits, total + std::min(kMaxBits, quint64(g.reportSize) * g.reportCount));
}

// The longest report in bytes plus the id byte.
quint16 reportLength(const BitsPerReport& bits)
{
    if (bits.empty())
        return HidReportLayout::kDefaultLength;
    quint64 longest = 0;
    for (const auto& entry : bits)
        longest = std::max(longest, entry.second);
    // A longest report of 12 bits gives 2 bytes plus the id byte, so 3. The 0xFFFF cap keeps the
    // cast from wrapping: 524280 bits would give 65536.
    return quint16(std::min<quint64>(0xFFFF, (longest + 7) / 8 + 1));
}

} // namespace

HidReportLayout HidReportDescriptor::parse(const QByteArray& descriptor)
{
    const auto* d = reinterpret_cast<const quint8*>(descriptor.constData());
    const qsizetype n = descriptor.size();
    GlobalState g;
    std::vector<GlobalState> stack;
    BitsPerReport inputBits;
    BitsPerReport outputBits;
    bool numbered = false;

    qsizetype i = 0;
    while (i < n) {
        const quint8 prefix = d[i];
        if (prefix == kLongItemPrefix) {
            // Long items carry vendor data only: prefix, data size, tag, data.
            if (i + 2 >= n || i + 3 + d[i + 1] > n)
                return {};
            i += 3 + d[i + 1];
            continue;
        }
        // The low two prefix bits are the data size, with code 3 meaning 4 bytes. Prefix 0x75 has
        // size 1, type 1 (Global) and tag 7 (ReportSize).
        const int size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (i + 1 + size > n)
            return {};
        quint32 value = 0;
        // Item data is little-endian.
        for (int b = 0; b < size; ++b)
            value |= quint32(d[i + 1 + b]) << (8 * b);
        const quint8 type = (prefix >> 2) & 0x3;
        const quint8 tag = prefix >> 4;

        if (type == Global) {
            switch (tag) {
            case ReportSize: g.reportSize = value; break;
            case ReportCount: g.reportCount = value; break;
            case ReportId:
                if (value == 0 || value > 0xFF) // id 0 is reserved
                    return {};
                g.reportId = quint8(value);
                // The layout counts as numbered once any Report ID item appears, even if a later
                // Pop restores an earlier id.
                numbered = true;
                break;
            case Push: stack.push_back(g); break;
            case Pop:
                if (stack.empty())
                    return {};
                g = stack.back();
                stack.pop_back();
                break;
            default: break;
            }
        } else if (type == Main) {
            // Other Main tags leave the totals alone.
            if (tag == Input)
                addBits(inputBits, g);
            else if (tag == Output)
                addBits(outputBits, g);
        }
        i += 1 + size;
    }

    HidReportLayout layout;
    layout.numberedReports = numbered;
    layout.inputReportLength = reportLength(inputBits);
    layout.outputReportLength = reportLength(outputBits);
    return layout;
}

} // namespace hid
