#pragma once

#include "tester/FunctionTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <variant>

// The tester's command protocol. A command is "KRV52_", a four-character code and "|". A reply
// is the bytes of one input report after the report id, one character per byte, NULs
// included, positions counted from 1: characters 1 to 10 repeat "KRV52_" and the code that
// gives the reply's kind, character 11 separates, fields follow at fixed positions. Plain
// functions and values; any thread.
namespace tester {

// "KRV52_" + `code` + "|".
QString command(QStringView code);
inline const QString kVersionCommand = QStringLiteral("KRV52_VERS|");
inline const QString kFunctionCommand = QStringLiteral("KRV52_FUNC|");
inline const QString kLogoCommand = QStringLiteral("KRV52_RMLO|");

// The reply text of a report: one character per byte (ISO 8859-1), NULs included.
QString replyText(const QByteArray& report);
// `text` as far as its first NUL, as a text box shows it: what the log and the labels take of
// reply characters.
QString untilNul(const QString& text);
// Characters `from` to `to` (inclusive); shorter when the reply ends earlier.
QString replyField(const QString& reply, int from, int to);

// What the fields of each kind of reply hold. A reply whose numeric field does not read as a
// number is malformed: Reply::malformed says which, and no field after it is read.

// VERS: 12 to 14 the firmware version, 16 to 18 the logo number (as received, and read).
struct VersionReply {
    QString firmwareText, logoText;
    qint32 firmware = 0, logo = 0;
};
// RMLO: 12 to 16 the logo number.
struct LogoReply {
    QString logoText;
    qint32 logo = 0;
};
// FUNC: 12 to 15 the tester's function code, as received (a NUL included).
struct FunctionReply {
    QString code;
};
// A live value: 12 to 15 the value field, read as the row's field type.
struct LiveValueReply {
    const FunctionRow* row = nullptr;
    long double number = 0;
};
// A saved test: 12 to 15 the value, 17 to 20 the maximum, each a signed decimal integer scaled
// as the row says; `values` holds those read, in that order.
struct SavedTestReply {
    const FunctionRow* row = nullptr;
    QList<double> values;
};
// The compression test: cylinder n in characters 5n+7 to 5n+10, a signed decimal integer in
// tenths of a bar. `fields` holds the six fields as received; `cylinders` the values read, from
// cylinder 1 on.
struct CompressionReply {
    const FunctionRow* row = nullptr;
    std::array<QString, 6> fields;
    QList<double> cylinders;
};
// A reply that names no kind of these (also one shorter than ten characters).
struct OtherReply {};

struct Reply {
    QString text;
    std::variant<OtherReply, VersionReply, LogoReply, FunctionReply, LiveValueReply, SavedTestReply,
                 CompressionReply>
        content;
    QString malformed; // empty when every field read
};

// Reads one reply; numbers are read under the program-wide number format.
Reply readReply(const QByteArray& report);

} // namespace tester
