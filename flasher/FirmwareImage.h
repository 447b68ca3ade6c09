#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <stdexcept>
#include <vector>

namespace korlune {

// Why an image was not taken. Every one of them is raised before the tester is touched.
class FirmwareImageError : public std::runtime_error {
public:
    enum class Kind {
        Input,      // the file is missing, not a regular file within its bound, under two names, or unreadable
        Conversion, // a field is not hex digits, a record type is unknown, or a count exceeds the data of its line
        Refused,    // the data records do not form an image that can be written safely
    };
    // A control character in `message` (a byte of the file) is shown as \xNN.
    FirmwareImageError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind kind_;
};

// The tester's firmware image: an Intel HEX file read into the raw byte image (4 bytes per
// 24-bit instruction word) and packed into the stream the bootloader takes (3 bytes per word,
// whole 1536-byte blocks, the first two words replaced by a jump into the bootloader).
// A plain value; no Qt event loop involved, any thread.
class FirmwareImage {
public:
    static constexpr quint32 Boundary = 0xA8000; // first byte address of the bootloader region
    static constexpr int BlockSize = 1536;       // packed bytes per program block

    using Log = std::function<void(const QString& line)>;

    // The image file in `folder`: the entry whose name equals the image's name without regard
    // to case; the name as the main program writes it when none does. Throws FirmwareImageError, naming them, when
    // more than one entry matches.
    static QString imagePath(const QString& folder);

    // Reads and packs the file, adding the diagnostic lines to `log`. Throws
    // FirmwareImageError; nothing is returned half-built.
    static FirmwareImage load(const QString& path, const Log& log = {});

    // Byte address a of the file is element a; as long as the byte total.
    const std::vector<quint8>& rawImage() const { return raw_; }
    // A whole number of blocks; 0xFF after the last packed word.
    const std::vector<quint8>& packedImage() const { return packed_; }
    // The sum of the byte counts of the data records below the boundary.
    quint32 totalBytes() const { return quint32(raw_.size()); }

private:
    std::vector<quint8> raw_;
    std::vector<quint8> packed_;
};

} // namespace korlune
