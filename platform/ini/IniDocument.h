#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ini {

// The text of a settings file as lines, each keeping its own line end, so that setting a
// value changes that one line (or adds one) and leaves every other character as it was.
// Section and key names match without regard to case and with blanks around them ignored;
// the first matching section and, in it, the first matching key count.
class IniDocument {
public:
    explicit IniDocument(const QString& text = QString());

    QString text() const;

    // The value with blanks around it removed and one pair of enclosing quotes (" or ')
    // taken off; nullopt when the section or the key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the value of an existing key (its name and everything up to "=" stay as they
    // are), or adds "key=value" after the last entry of the section, or adds the section
    // at the end of the text.
    void setValue(QStringView section, QStringView key, const QString& value);

private:
    struct Line {
        QString content;
        QString end; // "\r\n", "\n", "\r", or empty for a last line without one
    };

    std::optional<std::size_t> findSection(QStringView section) const;
    // Index of the key's line within the section that starts at `header`.
    std::optional<std::size_t> findKey(std::size_t header, QStringView key) const;
    void insertLine(std::size_t at, const QString& content);
    QString newLineEnd() const;

    std::vector<Line> lines_;
};

} // namespace ini
