// Any bytes as a HID report descriptor: parsed without reading past them, into exactly the
// layout that a plain reading of its items gives (every report's bits summed per id and kind,
// the longest of each kind in bytes plus the id byte; the default layout for a malformed one),
// and a long item of vendor data after it changes nothing.
#include "FuzzSupport.h"
#include "hid/HidReportDescriptor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Item {
    int type = 0;
    int tag = 0;
    quint32 value = 0;
};

// The short items in order, long items skipped; nothing when an item is cut short.
std::optional<std::vector<Item>> items(const QByteArray& bytes)
{
    std::vector<Item> found;
    const auto at = [&bytes](qsizetype i) { return quint8(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        if (at(i) == 0xFE) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const qsizetype next = i + 3 + at(i + 1);
            if (next > bytes.size())
                return std::nullopt;
            i = next;
            continue;
        }
        const int size = std::array<int, 4>{0, 1, 2, 4}[at(i) & 3];
        if (i + 1 + size > bytes.size())
            return std::nullopt;
        Item item{(at(i) >> 2) & 3, at(i) >> 4, 0};
        for (int b = size - 1; b >= 0; --b)
            item.value = item.value * 256 + at(i + 1 + b);
        found.push_back(item);
        i += 1 + size;
    }
    return found;
}

quint16 longest(const std::map<int, quint64>& bitsById)
{
    if (bitsById.empty())
        return hid::HidReportLayout::kDefaultLength;
    quint64 most = 0;
    for (const auto& [id, bits] : bitsById)
        most = std::max(most, bits);
    return quint16(std::min<quint64>(0xFFFF, (most + 7) / 8 + 1));
}

hid::HidReportLayout reference(const QByteArray& bytes)
{
    const auto all = items(bytes);
    if (!all)
        return {};
    struct Globals {
        quint64 size = 0, count = 0;
        int id = 0;
    } g;
    std::vector<Globals> pushed;
    std::map<int, quint64> input, output;
    bool numbered = false;
    constexpr quint64 cap = 8ull * 0xFFFF; // lengths are 16-bit: counting stops there
    for (const Item& item : *all) {
        if (item.type == 1 && item.tag == 7) g.size = item.value;
        if (item.type == 1 && item.tag == 9) g.count = item.value;
        if (item.type == 1 && item.tag == 8) {
            if (item.value < 1 || item.value > 255)
                return {};
            g.id = int(item.value);
            numbered = true;
        }
        if (item.type == 1 && item.tag == 10) pushed.push_back(g);
        if (item.type == 1 && item.tag == 11) {
            if (pushed.empty())
                return {};
            g = pushed.back();
            pushed.pop_back();
        }
        if (item.type == 0 && (item.tag == 8 || item.tag == 9)) {
            quint64& bits = (item.tag == 8 ? input : output)[g.id];
            bits = std::min(cap, bits + std::min(cap, g.size * g.count));
        }
    }
    hid::HidReportLayout layout;
    layout.numberedReports = numbered;
    layout.inputReportLength = longest(input);
    layout.outputReportLength = longest(output);
    return layout;
}

bool same(const hid::HidReportLayout& a, const hid::HidReportLayout& b)
{
    return a.numberedReports == b.numberedReports && a.inputReportLength == b.inputReportLength &&
           a.outputReportLength == b.outputReportLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray descriptor(reinterpret_cast<const char*>(data), qsizetype(size));
    const hid::HidReportLayout layout = hid::HidReportDescriptor::parse(descriptor);
    fuzz::check(layout.inputReportLength >= 1 && layout.outputReportLength >= 1,
                "a report length holds the id byte");
    fuzz::check(same(layout, reference(descriptor)), "the layout is that of a plain reading of the items");
    // A long item of two vendor bytes after a well-formed descriptor is only skipped.
    if (items(descriptor))
        fuzz::check(same(layout, hid::HidReportDescriptor::parse(descriptor + QByteArray("\xFE\x02\x10\xAA\xBB", 5))),
                    "a long item changes no length");
    return 0;
}
