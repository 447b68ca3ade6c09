#include "IniDocument.h"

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

IniDocument::IniDocument(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        qsizetype next = end;
        if (next < text.size() && text[next] == u'\r')
            ++next;
        if (next < text.size() && text[next] == u'\n')
            ++next;
        lines_.push_back({text.sliced(start, end - start), text.sliced(end, next - end)});
        start = next;
    }
}

QString IniDocument::text() const
{
    QString result;
    for (const Line& line : lines_)
        result += line.content + line.end;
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
    const QString& content = lines_[*index].content;
    QStringView found = trimmed(QStringView(content).sliced(*entrySeparator(content) + 1));
    if (found.size() >= 2 && (found.front() == u'"' || found.front() == u'\'') && found.back() == found.front())
        found = found.sliced(1, found.size() - 2);
    return found.toString();
}

void IniDocument::setValue(QStringView section, QStringView key, const QString& value)
{
    const QString entry = trimmed(key).toString() + u'=' + value;
    const auto header = findSection(section);
    if (!header) {
        if (!lines_.empty() && !trimmed(lines_.back().content).isEmpty())
            insertLine(lines_.size(), QString());
        insertLine(lines_.size(), u'[' + trimmed(section).toString() + u']');
        insertLine(lines_.size(), entry);
        return;
    }
    if (const auto index = findKey(*header, key)) {
        QString& content = lines_[*index].content;
        content = content.left(*entrySeparator(content) + 1) + value;
        return;
    }
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && !sectionName(lines_[i].content); ++i) {
        if (isContent(lines_[i].content))
            last = i;
    }
    insertLine(last + 1, entry);
}

std::optional<std::size_t> IniDocument::findSection(QStringView section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].content);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t header, QStringView key) const
{
    for (std::size_t i = header + 1; i < lines_.size() && !sectionName(lines_[i].content); ++i) {
        const QString& content = lines_[i].content;
        const auto equals = entrySeparator(content);
        if (equals && sameName(QStringView(content).first(*equals), key))
            return i;
    }
    return std::nullopt;
}

void IniDocument::insertLine(std::size_t at, const QString& content)
{
    const QString end = newLineEnd();
    // The line before gets a line end if it was the file's last line and had none.
    if (at > 0 && lines_[at - 1].end.isEmpty())
        lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), Line{content, end});
}

// New lines take the file's own line end (that of its first line), CRLF in a file without one.
QString IniDocument::newLineEnd() const
{
    for (const Line& line : lines_) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QStringLiteral("\r\n");
}

} // namespace ini
