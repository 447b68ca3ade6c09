#pragma once

#include "ini/IniEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ini {

// The bytes of a settings file as lines, each keeping its own bytes and line end, so that
// setting a value changes the bytes of that one line (or adds one) and leaves every other byte
// as it was, stray bytes and damage included. The encoding is found from the whole file's bytes
// (detect) and each line is decoded on its own.
// Section and key names match without regard to case and with blanks around them ignored;
// the first matching section and, in it, the first matching key count.
class IniDocument {
public:
    explicit IniDocument(const QByteArray& bytes = QByteArray());

    QByteArray bytes() const;
    Encoding encoding() const { return encoding_; }

    // The value with blanks around it removed and one pair of enclosing quotes (" or ')
    // taken off; nullopt when the section or the key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the value of an existing key (its name and everything up to "=" stay as they
    // are), or adds "key=value" after the last entry of the section, or adds the section
    // at the end of the file. The file's bytes then still read in the encoding they had: a
    // Windows-1252 file that cannot hold the value, or whose other bytes would read as UTF-8
    // once the line is written, becomes UTF-8 with every line's text unchanged.
    void setValue(QStringView section, QStringView key, const QString& value);

private:
    struct Line {
        QByteArray content;
        QByteArray end; // CR LF, LF or CR in the file's encoding; empty for a last line without one
        QString text;   // content decoded
    };

    QString text() const;
    // False, changing nothing, when the encoding has no code for a character to be written.
    bool splice(QStringView section, QStringView key, const QString& value);
    std::optional<std::size_t> findSection(QStringView section) const;
    // Index of the key's line within the section that starts at `header`.
    std::optional<std::size_t> findKey(std::size_t header, QStringView key) const;
    bool insertLine(std::size_t at, const QString& text);
    QByteArray newLineEnd() const;

    Encoding encoding_;
    std::vector<Line> lines_;
};

} // namespace ini
