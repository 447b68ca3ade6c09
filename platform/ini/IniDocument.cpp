#include "ini/IniDocument.h"

#include <utility>

namespace ini {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QStringView trimmed(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

bool sameName(QStringView a, QStringView b)
{
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

// The name of a section line "[name]", taken up to its last "]".
std::optional<QStringView> sectionName(QStringView content)
{
    const QStringView line = trimmed(content);
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return line.sliced(1, close - 1);
}

// Position of the "=" of an entry line; comments (";") and lines without "=" are no entries.
std::optional<qsizetype> entrySeparator(QStringView content)
{
    const QStringView line = trimmed(content);
    if (line.isEmpty() || line.startsWith(u';') || sectionName(content))
        return std::nullopt;
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return equals;
}

bool isContent(QStringView content)
{
    const QStringView line = trimmed(content);
    return !line.isEmpty() && !line.startsWith(u';');
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes)
    : encoding_(detect(bytes))
{
    const QByteArrayView body = QByteArrayView(bytes).sliced(mark(encoding_).size());
    const qsizetype unit = unitSize(encoding_);
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        // A lone last byte of UTF-16LE is no unit of its own: it stays in the last line.
        while (end + unit <= body.size() && !isAsciiAt(body, end, '\n', encoding_) &&
               !isAsciiAt(body, end, '\r', encoding_))
            end += unit;
        if (end + unit > body.size())
            end = body.size();
        qsizetype next = end;
        if (isAsciiAt(body, next, '\r', encoding_))
            next += unit;
        if (isAsciiAt(body, next, '\n', encoding_))
            next += unit;
        const QByteArrayView content = body.sliced(start, end - start);
        lines_.push_back({content.toByteArray(), body.sliced(end, next - end).toByteArray(), decode(content, encoding_)});
        start = next;
    }
}

QByteArray IniDocument::bytes() const
{
    QByteArray result = mark(encoding_).toByteArray();
    for (const Line& line : lines_)
        result += line.content + line.end;
    return result;
}

QString IniDocument::text() const
{
    QString result;
    for (const Line& line : lines_)
        result += line.text + decode(line.end, encoding_);
    return result;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const auto index = findKey(*header, key);
    if (!index)
        return std::nullopt;
    const QString& content = lines_[*index].text;
    QStringView found = trimmed(QStringView(content).sliced(*entrySeparator(content) + 1));
    if (found.size() >= 2 && (found.front() == u'"' || found.front() == u'\'') && found.back() == found.front())
        found = found.sliced(1, found.size() - 2);
    return found.toString();
}

void IniDocument::setValue(QStringView section, QStringView key, const QString& value)
{
    IniDocument edited = *this;
    if (edited.splice(section, key, value) && detect(edited.bytes()) == encoding_) {
        *this = std::move(edited);
        return;
    }
    // Only a Windows-1252 file gets here: the marks and valid UTF-8 hold any text.
    IniDocument converted(*encode(text(), Encoding::Utf8));
    converted.splice(section, key, value);
    *this = std::move(converted);
}

bool IniDocument::splice(QStringView section, QStringView key, const QString& value)
{
    const QString entry = trimmed(key).toString() + u'=' + value;
    const auto header = findSection(section);
    if (!header) {
        const bool blankBefore = lines_.empty() || trimmed(lines_.back().text).isEmpty();
        return (blankBefore || insertLine(lines_.size(), QString())) &&
               insertLine(lines_.size(), u'[' + trimmed(section).toString() + u']') &&
               insertLine(lines_.size(), entry);
    }
    if (const auto index = findKey(*header, key)) {
        Line& line = lines_[*index];
        const auto encoded = encode(value, encoding_);
        if (!encoded)
            return false;
        // The name and everything up to the first "=" keep their bytes.
        const qsizetype unit = unitSize(encoding_);
        qsizetype equals = 0;
        while (equals < line.content.size() && !isAsciiAt(line.content, equals, '=', encoding_))
            equals += unit;
        line.content = line.content.left(equals + unit) + *encoded;
        line.text = decode(line.content, encoding_);
        return true;
    }
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && !sectionName(lines_[i].text); ++i) {
        if (isContent(lines_[i].text))
            last = i;
    }
    return insertLine(last + 1, entry);
}

std::optional<std::size_t> IniDocument::findSection(QStringView section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t header, QStringView key) const
{
    for (std::size_t i = header + 1; i < lines_.size() && !sectionName(lines_[i].text); ++i) {
        const QString& content = lines_[i].text;
        const auto equals = entrySeparator(content);
        if (equals && sameName(QStringView(content).first(*equals), key))
            return i;
    }
    return std::nullopt;
}

bool IniDocument::insertLine(std::size_t at, const QString& text)
{
    auto content = encode(text, encoding_);
    if (!content)
        return false;
    const QByteArray end = newLineEnd();
    // The line before gets a line end if it was the file's last line and had none. A lone last
    // byte of UTF-16LE would shift every unit after it, so that line is written as the text it
    // reads as (the byte as U+FFFD).
    if (at > 0 && lines_[at - 1].end.isEmpty()) {
        Line& before = lines_[at - 1];
        if (before.content.size() % unitSize(encoding_) != 0)
            before.content = *encode(before.text, encoding_);
        before.end = end;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), Line{*content, end, text});
    return true;
}

// New lines take the file's own line end (that of its first line), CR LF in a file without one.
QByteArray IniDocument::newLineEnd() const
{
    for (const Line& line : lines_) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return *encode(u"\r\n", encoding_);
}

} // namespace ini
