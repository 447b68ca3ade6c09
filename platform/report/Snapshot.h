#pragma once

#include "report/ReportPage.h"

#include <QList>
#include <QString>

class QIODevice;

namespace report {

// The engine's own snapshot format (".ndr"): the generated pages exactly as the preview shows
// them. A header line "Tarnvale report snapshot", a format version, then the pages in Qt's data
// stream form (Qt 6.4), pictures as recorded vectors, the logo as its bitmap.
class Snapshot {
public:
    static constexpr const char* FilterText = "Rave Snapshot Files (*.ndr)";

    static void write(const QList<ReportPage>& pages, QIODevice& device);
    // Throws ReportError for data that is not a snapshot of this format.
    static QList<ReportPage> read(QIODevice& device);

    // Throws ReportError("Unable to write to <file>") when the file cannot be written.
    static void save(const QList<ReportPage>& pages, const QString& fileName);
    static QList<ReportPage> load(const QString& fileName);
};

} // namespace report
