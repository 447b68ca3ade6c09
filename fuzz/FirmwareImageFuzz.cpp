// Any file as the firmware image: it is refused with a FirmwareImageError, or it is taken and
// its two arrays keep every property the flashing relies on.
#include "FirmwareImage.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>

using korlune::FirmwareImage;

namespace {

void checkImage(const FirmwareImage& image)
{
    const auto& raw = image.rawImage();
    const auto& packed = image.packedImage();
    fuzz::check(raw.size() >= 8 && raw.size() % 4 == 0 && raw.size() <= FirmwareImage::Boundary,
                "the raw image is at least two whole words below the boundary");
    const std::size_t words = raw.size() / 4;
    fuzz::check(!packed.empty() && packed.size() % FirmwareImage::BlockSize == 0 &&
                    packed.size() - 3 * words < std::size_t(FirmwareImage::BlockSize),
                "the packed image is the packed words raised to whole blocks");
    static constexpr quint8 jump[6] = {0x00, 0x40, 0x04, 0x05, 0x00, 0x00};
    fuzz::check(std::equal(std::begin(jump), std::end(jump), packed.begin()), "the packed image starts with the jump");
    for (std::size_t k = 2; k < words; ++k)
        fuzz::check(std::equal(raw.begin() + 4 * k, raw.begin() + 4 * k + 3, packed.begin() + 3 * k),
                    "each packed word is the first three bytes of its raw word");
    fuzz::check(std::all_of(packed.begin() + 3 * words, packed.end(), [](quint8 b) { return b == 0xFF; }),
                "the packed image is erased bytes after its last word");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::writeInput("quorvex.hex", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        checkImage(FirmwareImage::load(path));
    } catch (const korlune::FirmwareImageError&) {
    }
    return 0;
}
