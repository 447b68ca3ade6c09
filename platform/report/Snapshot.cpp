/*
 * Stores generated pages and reads them back: a raw header line, then a QDataStream fixed at the
 * Qt 6.4 format holding the version, the page count and each page. read checks the header, the
 * version and the count before reading any page, and throws ReportError on any mismatch or stream
 * error.
 */
#include "report/Snapshot.h"

#include "report/ReportError.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace report {

namespace {
const QByteArray kHeader = QByteArrayLiteral("Tarnvale report snapshot\n");
constexpr quint32 kVersion = 1;
// Caps the stored count, so a damaged count fails at once rather than starting a huge loop.
constexpr quint32 kMaxPages = 10000;
} // namespace

void Snapshot::write(const QList<ReportPage>& pages, QIODevice& device)
{
    device.write(kHeader);
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_6_4);
    out << kVersion << quint32(pages.size());
    for (const ReportPage& page : pages)
        out << page;
}

QList<ReportPage> Snapshot::read(QIODevice& device)
{
    if (device.read(kHeader.size()) != kHeader)
        throw ReportError(QStringLiteral("Not a report snapshot"));
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 version = 0;
    quint32 count = 0;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || version != kVersion || count > kMaxPages)
        throw ReportError(QStringLiteral("Unsupported report snapshot"));
    QList<ReportPage> pages;
    for (quint32 i = 0; i < count; ++i) {
        ReportPage page;
        in >> page;
        if (in.status() != QDataStream::Ok)
            throw ReportError(QStringLiteral("The report snapshot is damaged"));
        pages.push_back(page);
    }
    return pages;
}

void Snapshot::save(const QList<ReportPage>& pages, const QString& fileName)
{
    // QSaveFile writes to a temporary file, so the target changes only when commit succeeds, and a
    // failure leaves any earlier file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Unable to write to %1").arg(fileName));
    write(pages, file);
    if (!file.commit())
        throw ReportError(QStringLiteral("Unable to write to %1").arg(fileName));
}

QList<ReportPage> Snapshot::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Unable to read %1").arg(fileName));
    return read(file);
}

} // namespace report
