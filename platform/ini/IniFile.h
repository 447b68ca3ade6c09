#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace ini {

class IniDocument;

// A write that the file system refused; the text is "Unable to write to " and the full path,
// followed by ": " and the reason where the file is there but no settings file.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString& path);
    WriteError(const QString& path, const QString& reason);
    QString message() const;
};

// A settings file read and written key by key with the settings file's rules, bound to one full
// path. Every call reads or writes the file itself: nothing is cached, so any object bound to
// the same path sees the same values. Not for use from several threads at once.
//
// The file: only a regular file is read, a link being followed to it, and only up to
// files::SettingsFileMaxBytes; it is opened without waiting, so a FIFO or a device at the path
// never blocks the caller. Anything else at the path (a FIFO, a device, a folder, a larger file)
// reads as a missing file and is never written: Refusal() tells why.
//
// Reading: section and key names match without regard to case and with surrounding blanks
// ignored; a missing file, section or key (or an unreadable file) gives the default; the value
// is trimmed of blanks, one pair of enclosing quotes is taken off, and it is cut to
// MaxValueLength characters.
// Writing: the file and the section are created when missing, an empty value is written as
// "key=", and only the bytes of the line written or added change: every other byte of the file
// stays as it was, stray or damaged bytes included. The file keeps its encoding (UTF-8 with or
// without a mark, UTF-16LE with a mark, Windows-1252), found anew from its bytes on every call,
// so a write never leaves bytes that the next call reads in another encoding: a Windows-1252
// file that is given a character it has no code for, or whose other bytes would read as UTF-8
// once the line is written, becomes UTF-8 with the text of every line unchanged; a lone last
// byte of a UTF-16LE file that a line is added after is written as the U+FFFD it reads as, so
// the added line keeps to whole units. A new file is
// UTF-8 without a mark. The new contents replace the file in one step, so a failed write leaves
// it as it was; the new file keeps the old one's permissions, and its owner and group where the
// program may set them. A write whose file would grow past the bound is refused.
class IniFile {
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // The whole file as it stands, read once: an empty document when it is missing or cannot be
    // read, so that ReadValue of it reads as ReadString does.
    IniDocument Read() const;
    // A value of `document` as ReadString reads it from a file; std::nullopt when it is missing.
    static std::optional<QString> ReadValue(const IniDocument& document, QStringView section, QStringView ident);
    // A value is written up to its first line break. Throws WriteError when the file cannot be
    // read back or written.
    void WriteString(const QString& section, const QString& ident, const QString& value);

    // Why the file is not used although something stands at its path: it is not a regular file,
    // or it is larger than the bound. The text names the path. std::nullopt for a regular file
    // within the bound, for a missing one and for one that cannot be read (no access).
    std::optional<QString> Refusal() const;

private:
    QString fileName_;
};

} // namespace ini
