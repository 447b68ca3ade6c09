/*
 * Packs a recorded QPicture and its drawn size into a header plus the picture bytes, and back.
 * decode reads every field before checking, then rejects bad magic, another version, a failed
 * stream, or a side of 0 or over 100000.
 */
#include "report/PictureData.h"

#include "report/ReportError.h"

#include <QDataStream>
#include <QIODevice>
#include <QPicture>

namespace report {

namespace {
constexpr char kMagic[4] = {'T', 'V', 'P', 'C'};
constexpr quint16 kVersion = 1;
} // namespace

PictureData PictureData::record(const QPicture& picture, const QSize& size)
{
    // A zero or negative side becomes 1, so (0, 50) is kept as (1, 50).
    return {size.expandedTo(QSize(1, 1)), QByteArray(picture.data(), picture.size())};
}

QByteArray PictureData::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.writeRawData(kMagic, sizeof kMagic);
    // The sizes go as unsigned 32-bit values and the picture as a length-prefixed QByteArray.
    out << kVersion << quint32(size.width()) << quint32(size.height()) << picture;
    return bytes;
}

PictureData PictureData::decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    char magic[4] = {};
    quint16 version = 0;
    quint32 width = 0;
    quint32 height = 0;
    PictureData data;
    in.readRawData(magic, sizeof magic);
    in >> version >> width >> height >> data.picture;
    if (in.status() != QDataStream::Ok || !std::equal(magic, magic + 4, kMagic) || version != kVersion
        || width == 0 || height == 0 || width > 100000 || height > 100000)
        throw ReportError(QStringLiteral("The picture data is not a recorded picture"));
    data.size = QSize(int(width), int(height));
    return data;
}

} // namespace report
