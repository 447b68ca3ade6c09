// Any file as the firmware image: it is refused with a FirmwareImageError exactly when a plain
// reading of its records refuses it, and when it is taken its raw image is that reading's bytes
// and its packed image their packing, byte for byte.
#include "FirmwareImage.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using korlune::FirmwareImage;

namespace {

constexpr std::uint64_t kBoundary = 0xA8000;
constexpr std::size_t kBlock = 1536;

// Hex digits, one to eight of them and nothing else.
std::optional<std::uint32_t> hex(const std::string& digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

// The lines of the file: each ends at CR LF, at a lone CR or at LF.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        result.push_back(line);
        line.clear();
    }
    if (!line.empty())
        result.push_back(line);
    return result;
}

struct Data {
    std::string line;
    std::uint64_t address = 0, count = 0;
    bool stored = false; // before the first end record
};

// The raw image as the records give it, or nothing when the file is refused.
std::optional<std::vector<std::uint8_t>> reference(const std::string& text)
{
    std::vector<Data> data;
    std::uint32_t upper = 0;
    bool ended = false;
    for (const std::string& line : lines(text)) {
        if (line.size() < 9)
            continue;
        const auto count = hex(line.substr(1, 2)), address = hex(line.substr(3, 4)), type = hex(line.substr(7, 2));
        if (!count || !address || !type || *type > 5)
            return std::nullopt;
        if (*type == 4) {
            const auto half = hex(line.substr(9, 4));
            if (!half)
                return std::nullopt;
            upper = *half;
        } else if (*type == 1) {
            ended = true;
        } else if (*type == 0) {
            const std::uint64_t at = std::uint64_t(upper) * 65536 + *address;
            if (at >= kBoundary)
                continue;
            if (!ended && 2 * std::size_t(*count) + 11 > std::max<std::size_t>(line.size(), 11))
                return std::nullopt;
            data.push_back({line, at, *count, !ended});
        }
    }
    std::uint64_t total = 0;
    for (const Data& d : data)
        total += d.count;
    if (total < 8 || total % 4 != 0 || total > kBoundary)
        return std::nullopt;
    // Every byte from 0 up to the total covered exactly once.
    std::vector<int> covered(total, 0);
    for (const Data& d : data) {
        if (d.count == 0)
            continue;
        if (d.address + d.count > total)
            return std::nullopt;
        for (std::uint64_t i = 0; i < d.count; ++i)
            ++covered[d.address + i];
    }
    for (const int times : covered)
        if (times != 1)
            return std::nullopt;
    std::vector<std::uint8_t> raw(total, 0);
    for (const Data& d : data) {
        if (!d.stored)
            continue;
        for (std::uint64_t i = 0; i < d.count; ++i) {
            const auto byte = hex(d.line.substr(9 + 2 * i, 2));
            if (!byte || d.line.substr(9 + 2 * i, 2).size() != 2)
                return std::nullopt;
            raw[d.address + i] = std::uint8_t(*byte);
        }
    }
    return raw;
}

// Three bytes of each four, in whole blocks of erased bytes, behind the jump into the
// bootloader.
std::vector<std::uint8_t> packed(const std::vector<std::uint8_t>& raw)
{
    const std::size_t words = raw.size() / 4;
    std::vector<std::uint8_t> result((3 * words + kBlock - 1) / kBlock * kBlock, 0xFF);
    for (std::size_t k = 0; k < words; ++k)
        for (std::size_t b = 0; b < 3; ++b)
            result[3 * k + b] = raw[4 * k + b];
    const std::uint8_t jump[6] = {0x00, 0x40, 0x04, 0x05, 0x00, 0x00};
    std::copy(std::begin(jump), std::end(jump), result.begin());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::writeInput("quorvex.hex", bytes);
    const auto expected = reference(bytes.toStdString());
    try {
        const FirmwareImage image = FirmwareImage::load(path);
        fuzz::check(expected.has_value(), "an image the records refuse is refused");
        fuzz::check(image.rawImage() == *expected, "the raw image is the records' bytes");
        fuzz::check(image.packedImage() == packed(*expected), "the packed image is the raw image packed");
    } catch (const korlune::FirmwareImageError&) {
        fuzz::check(!expected.has_value(), "an image the records give is taken");
    }
    return 0;
}
