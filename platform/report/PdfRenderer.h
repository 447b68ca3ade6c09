#pragma once

#include "report/ReportEngine.h"

#include <QByteArray>

namespace report {

// The PDF output: every page on a sheet of its paper size, drawn by PagePainter at 1200 dots
// per inch, with the engine's own creator and producer in the document information. Registers
// with its engine for its lifetime. Main thread only.
class PdfRenderer : public ReportRenderer {
public:
    static constexpr const char* Creator = "Tarnvale Reports";
    static constexpr const char* Producer = "Tarnvale Reports PDF renderer";

    explicit PdfRenderer(ReportEngine& engine);
    ~PdfRenderer() override;
    PdfRenderer(const PdfRenderer&) = delete;
    PdfRenderer& operator=(const PdfRenderer&) = delete;

    QString displayName() const override { return QStringLiteral("Adobe Acrobat (PDF)"); }
    QString filePattern() const override { return QStringLiteral("*.pdf"); }
    void render(const QList<ReportPage>& pages, const QString& fileName) const override;

    // The document as bytes.
    static QByteArray renderToBytes(const QList<ReportPage>& pages);

private:
    ReportEngine& engine_;
};

} // namespace report
