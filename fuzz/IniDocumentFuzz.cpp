// Any bytes as the settings file, then one key written: the value reads back, every other key
// reads as before, the file keeps its encoding (a Windows-1252 file may become UTF-8 with its
// text unchanged), and no byte changes outside the one line written or added.
//
// Input: a byte choosing the section, a byte choosing the key, the value (UTF-8) up to the first
// LF, then the file's bytes. The high bits of the two choosing bytes vary the written names'
// letter case and add blanks around them, which must find the same section and key.
#include "FuzzSupport.h"
#include "ini/IniDocument.h"

#include <QStringDecoder>

#include <cstdint>
#include <optional>
#include <vector>

using ini::Encoding;
using ini::IniDocument;

namespace {

const char* const kSections[] = {"OEM", "Customer_Details", "Workshop_Details", "Update_Server", "S"};
const char* const kKeys[] = {"OEM", "VIN", "Name", "Workshop_Email", "Host", "Password", "K"};

QString variant(const char* name, quint8 choice)
{
    QString s = QString::fromLatin1(name);
    if (choice & 0x20)
        s = s.toUpper();
    else if (choice & 0x40)
        s = s.toLower();
    if (choice & 0x80)
        s = QStringLiteral(" ") + s + QStringLiteral("\t");
    return s;
}

bool isBlankOrQuote(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'"' || c == u'\'';
}

// A value that reads back as it was written: one line, no blanks or quotes at its ends (reading
// takes those off).
QString valueFrom(QByteArrayView bytes)
{
    QString value = QString::fromUtf8(bytes);
    const qsizetype cr = value.indexOf(u'\r');
    if (cr >= 0)
        value.truncate(cr);
    while (!value.isEmpty() && isBlankOrQuote(value.front()))
        value.remove(0, 1);
    while (!value.isEmpty() && isBlankOrQuote(value.back()))
        value.chop(1);
    return value;
}

std::vector<std::optional<QString>> allValues(const IniDocument& document)
{
    std::vector<std::optional<QString>> values;
    for (const char* section : kSections)
        for (const char* key : kKeys)
            values.push_back(document.value(QString::fromLatin1(section), QString::fromLatin1(key)));
    return values;
}

char16_t codeAt(const QByteArray& bytes, qsizetype at, qsizetype unit)
{
    return unit == 2 ? char16_t(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8) : char16_t(quint8(bytes[at]));
}

char16_t codeAt(const QString& text, qsizetype at, qsizetype)
{
    return text[at].unicode();
}

// The part of `before` that differs from `after` (after their common start and end) holds no
// line end: the change lies inside one line or between two, so every other line is kept.
// `unit` is the size of a code unit, counted from `bodyStart`; a part of a unit at the very end
// is not a unit.
template <typename Sequence>
bool changesOneLine(const Sequence& before, const Sequence& after, qsizetype unit, qsizetype bodyStart)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype end = before.size() - suffix;
    for (qsizetype at = bodyStart + std::max<qsizetype>(0, prefix - bodyStart) / unit * unit;
         at < end && at + unit <= before.size(); at += unit) {
        const char16_t code = codeAt(before, at, unit);
        if (code == u'\n' || code == u'\r')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const quint8 sectionChoice = input[0];
    const quint8 keyChoice = input[1];
    const qsizetype valueEnd = input.indexOf('\n', 2) < 0 ? input.size() : input.indexOf('\n', 2);
    const QString value = valueFrom(input.sliced(2, valueEnd - 2));
    const QByteArray before = input.sliced(std::min(valueEnd + 1, input.size())).toByteArray();

    const std::size_t sectionIndex = (sectionChoice & 0x1F) % std::size(kSections);
    const std::size_t keyIndex = (keyChoice & 0x1F) % std::size(kKeys);
    const QString section = variant(kSections[sectionIndex], sectionChoice);
    const QString key = variant(kKeys[keyIndex], keyChoice);

    IniDocument document(before);
    fuzz::check(document.bytes() == before, "a file read and not written keeps its bytes");
    const Encoding encoding = document.encoding();
    const auto valuesBefore = allValues(document);

    document.setValue(section, key, value);
    const QByteArray after = document.bytes();
    const IniDocument reread(after);
    fuzz::check(reread.value(section, key) == value, "the value written reads back");

    const auto valuesAfter = allValues(reread);
    const std::size_t written = sectionIndex * std::size(kKeys) + keyIndex;
    for (std::size_t i = 0; i < valuesBefore.size(); ++i)
        fuzz::check(i == written || valuesAfter[i] == valuesBefore[i], "every other key reads as before");

    if (reread.encoding() == encoding) {
        const qsizetype unit = encoding == Encoding::Utf16LeBom ? 2 : 1;
        fuzz::check(changesOneLine(before, after, unit, ini::mark(encoding).size()),
                    "no byte changes outside the line written or added");
    } else {
        fuzz::check(encoding == Encoding::Windows1252 && reread.encoding() == Encoding::Utf8,
                    "the file keeps its encoding, or a Windows-1252 file becomes UTF-8");
        fuzz::check(changesOneLine(ini::decode(before, encoding), ini::decode(after, Encoding::Utf8), 1, 0),
                    "a file that becomes UTF-8 keeps the text of every other line");
    }
    return 0;
}
