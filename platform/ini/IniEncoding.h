#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ini {

// The encodings a settings file may have, as the Windows profile functions read and write them.
enum class Encoding {
    Utf8,        // no byte-order mark; also every file of plain ASCII
    Utf8Bom,     // EF BB BF
    Utf16LeBom,  // FF FE
    Windows1252, // the ANSI code page: bytes that are not valid UTF-8
};

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// Decodes a file's bytes, choosing the encoding by its byte-order mark, else UTF-8 when the
// bytes are valid UTF-8, else Windows-1252. Windows-1252 decoding maps every byte to one
// character (the five unassigned bytes to the control characters of the same code), so
// encode(decode(bytes)) gives the same bytes back for every encoding but a UTF-8 file with
// a mark and invalid sequences.
DecodedText decode(const QByteArray& bytes);

// Encodes text with the mark of its encoding; nullopt when a character has no code in it
// (only Windows-1252 can fail).
std::optional<QByteArray> encode(const QString& text, Encoding encoding);

} // namespace ini
