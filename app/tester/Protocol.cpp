/*
 * Builds command strings and turns one input report into a typed reply. readReply checks the
 * prefix, takes the code at characters 7 to 10 and picks a reader: VERS, RMLO and FUNC first, then
 * the kind of the function table's row. Readers cut fields by 1-based inclusive positions and read
 * numbers through a FieldReader sharing the Reply, so the first unreadable field records the
 * malformed text.
 */
#include "tester/Protocol.h"

#include "text/FieldConversion.h"

#include <optional>

namespace tester {

QString command(QStringView code)
{
    // e.g. "OIL_" gives "KRV52_OIL_|".
    return QStringLiteral("KRV52_") + code.toString() + QLatin1Char('|');
}

QString replyText(const QByteArray& report)
{
    return QString::fromLatin1(report);
}

QString untilNul(const QString& text)
{
    return text::untilNul(text).toString();
}

QString replyField(const QString& reply, int from, int to)
{
    // A field starting past the end is empty, and one running past it is cut: in a 13-character
    // reply, 12 to 15 gives two characters.
    if (from > reply.size())
        return {};
    return reply.mid(from - 1, to - from + 1);
}

namespace {

// A field as a line of the log can show it.
QString shown(QString field)
{
    // NULs become '.' so the quoted field keeps its length in the malformed text.
    return field.replace(QChar(0), QLatin1Char('.'));
}

// Reads the fields of one reply in order; the first that does not read stops the reading.
class FieldReader {
public:
    explicit FieldReader(Reply& reply) : reply_(reply) {}

    bool ok() const { return reply_.malformed.isEmpty(); }

    // Characters `from` to `to` as a signed decimal integer.
    std::optional<qint32> decimal(int from, int to)
    {
        // After one failure no later field is read, so the message names the first bad one.
        if (!ok())
            return std::nullopt;
        const QString field = replyField(reply_.text, from, to);
        if (const auto value = text::ToDecimalInt(field))
            return value;
        reply_.malformed = QStringLiteral("characters %1 to %2 do not read as a number: \"%3\"")
                               .arg(from)
                               .arg(to)
                               .arg(shown(field));
        return std::nullopt;
    }

    // The value field of a live reply, as `type` reads.
    std::optional<long double> value(FieldType type)
    {
        // Characters 12 to 15. An Integer field must read as a whole number; a Decimal field may
        // carry a fraction. On failure the live reply's number stays 0.
        const QString field = replyField(reply_.text, 12, 15);
        std::optional<long double> number;
        if (type == FieldType::Integer) {
            if (const auto whole = text::ToInt(field))
                number = *whole;
        } else {
            number = text::ToFloat(field);
        }
        if (!number)
            reply_.malformed = QStringLiteral("the value field \"%1\" is not %2")
                                   .arg(shown(field),
                                        type == FieldType::Integer ? QStringLiteral("a whole number")
                                                                   : QStringLiteral("a number"));
        return number;
    }

private:
    Reply& reply_;
};

VersionReply readVersion(Reply& reply)
{
    VersionReply version;
    version.firmwareText = replyField(reply.text, 12, 14);
    version.logoText = replyField(reply.text, 16, 18);
    FieldReader fields(reply);
    // The logo is read first, so a bad logo leaves the firmware unread. Both numbers are stored
    // only when both read and otherwise stay 0, while the texts keep what was received.
    const auto logo = fields.decimal(16, 18);
    const auto firmware = fields.decimal(12, 14);
    if (fields.ok()) {
        version.logo = *logo;
        version.firmware = *firmware;
    }
    return version;
}

LogoReply readLogo(Reply& reply)
{
    LogoReply logo;
    logo.logoText = replyField(reply.text, 12, 16);
    FieldReader fields(reply);
    if (const auto number = fields.decimal(12, 16))
        logo.logo = *number;
    return logo;
}

LiveValueReply readLiveValue(Reply& reply, const FunctionRow& row)
{
    LiveValueReply live;
    live.row = &row;
    FieldReader fields(reply);
    if (const auto number = fields.value(row.live.field))
        live.number = *number;
    return live;
}

SavedTestReply readSavedTest(Reply& reply, const FunctionRow& row)
{
    SavedTestReply saved;
    saved.row = &row;
    FieldReader fields(reply);
    for (const int from : {12, 17}) {
        const auto number = fields.decimal(from, from + 3);
        if (!number)
            break;
        // Whole keeps the integer and any other scaling divides by ten: "0253" gives 25.3, or 253
        // for SHPD. Reading stops at the first bad field, so zero, one or two values remain.
        saved.values << (row.saved.scaling == Scaling::Whole ? double(*number) : double(*number) / 10);
    }
    return saved;
}

CompressionReply readCompression(Reply& reply, const FunctionRow& row)
{
    CompressionReply compression;
    compression.row = &row;
    // Cylinder 1 spans 12 to 15 and cylinder 6 spans 37 to 40. All six raw fields are kept even
    // when reading stops early.
    for (int n = 1; n <= 6; ++n)
        compression.fields[size_t(n - 1)] = replyField(reply.text, 5 * n + 7, 5 * n + 10);
    FieldReader fields(reply);
    for (int n = 1; n <= 6; ++n) {
        const auto number = fields.decimal(5 * n + 7, 5 * n + 10);
        if (!number)
            break;
        compression.cylinders << double(*number) / 10;
    }
    return compression;
}

} // namespace

Reply readReply(const QByteArray& report)
{
    Reply reply;
    reply.text = replyText(report);
    // A reply that is too short or lacks the prefix becomes an OtherReply with no malformed text.
    if (reply.text.size() < 10 || !reply.text.startsWith(QLatin1String("KRV52_")))
        return reply;
    const QString code = reply.text.mid(6, 4);
    if (code == QLatin1String("VERS"))
        reply.content = readVersion(reply);
    else if (code == QLatin1String("RMLO"))
        reply.content = readLogo(reply);
    else if (code == QLatin1String("FUNC"))
        reply.content = FunctionReply{replyField(reply.text, 12, 15)};
    else if (const FunctionRow* row = findFunction(code)) {
        // Menu and sensor-selection rows take no branch, so their reply stays an OtherReply.
        if (row->kind == ScreenKind::Live)
            reply.content = readLiveValue(reply, *row);
        else if (row->kind == ScreenKind::Saved)
            reply.content = readSavedTest(reply, *row);
        else if (row->kind == ScreenKind::Compression)
            reply.content = readCompression(reply, *row);
    }
    return reply;
}

} // namespace tester
