#pragma once

#include <QByteArray>

#include <optional>

namespace signing {

// The layout of a signed executable: the program's bytes, then a DER CMS SignedData whose
// signature covers exactly those bytes (detached), then a trailer of 12 bytes: the length of
// the DER block as a 32-bit little-endian number and the magic "TVSIGN01".
struct SignedFile {
    QByteArray content;
    QByteArray signature; // DER CMS SignedData

    static constexpr char kMagic[] = "TVSIGN01";
    static constexpr int kTrailerSize = 4 + 8;

    // The parts of `bytes`; nullopt when they end in no well-formed trailer.
    static std::optional<SignedFile> split(const QByteArray& bytes);
    // content + signature + trailer.
    QByteArray join() const;
};

} // namespace signing
