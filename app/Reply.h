#pragma once

#include <QString>

#include <stdexcept>

// A tester reply: the bytes of one input report after the report id, one character per byte,
// positions counted from 1.
namespace reply {

// A numeric field that does not read as a number: the reply is dropped.
class MalformedReply : public std::runtime_error {
public:
    explicit MalformedReply(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The reply text of a report: one character per byte (ISO 8859-1), NULs included.
QString fromReport(const char* data, qsizetype size);

// `text` as far as its first NUL, as a text box shows it: what the log and the labels take of
// reply characters.
QString untilNul(const QString& text);

// Characters `from` to `to` (inclusive); shorter when the reply ends earlier.
QString field(const QString& reply, int from, int to);

// Whether characters 1 to 10 are "KRV52_" followed by `code`.
bool hasCode(const QString& reply, const QString& code);

// A field read as a signed decimal integer (leading blanks, ends at a NUL); throws
// MalformedReply otherwise.
qint32 decimalField(const QString& reply, int from, int to);

} // namespace reply
