#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace ini {

// The encodings a settings file may have: those the settings file of the tester's programs has
// always been read and written in.
enum class Encoding {
    Utf8,        // no byte-order mark; also every file of plain ASCII
    Utf8Bom,     // EF BB BF
    Utf16LeBom,  // FF FE
    Windows1252, // the ANSI code page: bytes that are not valid UTF-8
};

// The encoding of a whole file's bytes: by its byte-order mark, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
Encoding detect(QByteArrayView bytes);

// The byte-order mark that starts a file of `encoding`; empty for none.
QByteArrayView mark(Encoding encoding);

// Bytes per code unit. Line ends and "=" are single units of ASCII, found on unit boundaries.
qsizetype unitSize(Encoding encoding);

// True when the whole code unit at byte `at` is the ASCII character `c`.
bool isAsciiAt(QByteArrayView bytes, qsizetype at, char c, Encoding encoding);

// Decodes bytes that follow the mark (a mark among them is text). Bytes that form no character
// read as U+FFFD: stray bytes of UTF-8, a lone last byte of UTF-16LE. Windows-1252 maps every
// byte to one character (the five unassigned bytes to the control characters of the same code),
// so its text encodes back to the same bytes.
QString decode(QByteArrayView bytes, Encoding encoding);

// Encodes text without a mark; nullopt when a character has no code in the encoding (only
// Windows-1252 can fail).
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

} // namespace ini
