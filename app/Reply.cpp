/*
 * Reads tester replies: report bytes become one Latin-1 character each, and fields are cut by
 * 1-based inclusive positions. Numeric fields parse through text::ToDecimalInt or throw
 * MalformedReply naming the span and its text, with NULs shown as dots.
 */
#include "Reply.h"

#include "FieldConversion.h"

namespace reply {

QString fromReport(const char* data, qsizetype size)
{
    return QString::fromLatin1(data, size);
}

QString untilNul(const QString& text)
{
    // With no NUL, indexOf gives -1 and left(-1) keeps the whole text.
    return text.left(text.indexOf(QChar(0)));
}

QString field(const QString& reply, int from, int to)
{
    if (from > reply.size())
        return {};
    return reply.mid(from - 1, to - from + 1);
}

bool hasCode(const QString& reply, const QString& code)
{
    return reply.left(10) == QLatin1String("KRV52_") + code;
}

qint32 decimalField(const QString& reply, int from, int to)
{
    const QString text = field(reply, from, to);
    if (const auto value = text::ToDecimalInt(text))
        return *value;
    throw MalformedReply(QStringLiteral("characters %1 to %2 do not read as a number: \"%3\"")
                             .arg(from)
                             .arg(to)
                             .arg(QString(text).replace(QChar(0), QLatin1Char('.'))));
}

} // namespace reply
