/*
 * Splits a signed file into content and signature by reading the length and magic from its end,
 * and joins the parts back with a fresh trailer.
 */
#include "signing/SignedFile.h"

#include <QtEndian>

namespace signing {

std::optional<SignedFile> SignedFile::split(const QByteArray& bytes)
{
    const qsizetype magicSize = sizeof kMagic - 1;
    if (bytes.size() < kTrailerSize || !bytes.endsWith(QByteArray::fromRawData(kMagic, magicSize)))
        return std::nullopt;
    const qsizetype lengthAt = bytes.size() - kTrailerSize;
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + lengthAt);
    // Example: 112 bytes give lengthAt 100; a length of 40 puts the signature at 60..99 and the
    // content at 0..59. A length of zero, or one past lengthAt, is refused.
    if (length == 0 || length > quint64(lengthAt))
        return std::nullopt;
    const qsizetype signatureAt = lengthAt - qsizetype(length);
    return SignedFile{bytes.left(signatureAt), bytes.mid(signatureAt, qsizetype(length))};
}

QByteArray SignedFile::join() const
{
    QByteArray trailer(4, '\0');
    qToLittleEndian<quint32>(quint32(signature.size()), trailer.data());
    return content + signature + trailer + QByteArray(kMagic, sizeof kMagic - 1);
}

} // namespace signing
