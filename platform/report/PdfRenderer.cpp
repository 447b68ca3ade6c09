/*
 * Draws pages into a memory buffer with QPdfWriter at 1200 dots per inch. It then appends an
 * incremental update that sets the engine's creator, producer and a UTC creation date as the
 * document information. render only saves those bytes. Each renderer joins its engine on
 * construction and leaves it on destruction.
 */
#include "report/PdfRenderer.h"

#include "report/PagePainter.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace report {

namespace {

constexpr int kResolution = 1200;

// Builds a PDF text string as UTF-16 big-endian hex with a byte order mark, four digits per UTF-16
// code unit: "A" gives <FEFF0041>.
QByteArray pdfText(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt names itself as the producer; the document information is replaced by an incremental
// update (a new information object, an xref section for it and a trailer pointing back to the
// original), so not one byte of what Qt wrote changes.
QByteArray withEngineInformation(const QByteArray& pdf)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const auto match = [&](const char* pattern) {
        return QRegularExpression(QLatin1String(pattern)).match(trailer);
    };
    const QRegularExpressionMatch size = match(R"(/Size\s+(\d+))");
    const QRegularExpressionMatch root = match(R"(/Root\s+(\d+\s+\d+\s+R))");
    // Only a generation-0 information object is matched, because the new object is written with
    // that same number and generation 0 and so supersedes it.
    const QRegularExpressionMatch info = match(R"(/Info\s+(\d+)\s+0\s+R)");
    const QRegularExpressionMatch previous =
        QRegularExpression(QStringLiteral(R"(startxref\s+(\d+))")).match(QString::fromLatin1(pdf.mid(startAt)));
    if (trailerAt < 0 || startAt < trailerAt || !size.hasMatch() || !root.hasMatch() || !info.hasMatch()
        || !previous.hasMatch())
        throw ReportError(QStringLiteral("The PDF writer's output has no trailer"));

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const QByteArray infoObject = info.captured(1).toLatin1();
    const qsizetype objectAt = out.size();
    out += infoObject + " 0 obj\n<<\n/Creator " + pdfText(QString::fromLatin1(PdfRenderer::Creator)) +
           "\n/Producer " + pdfText(QString::fromLatin1(PdfRenderer::Producer)) + "\n/CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           "Z)\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // A one-entry xref subsection for the reused object number. The entry is exactly 20 bytes with
    // its offset padded to 10 digits, and /Prev lets every other object still be found in the
    // original xref.
    out += "xref\n" + infoObject + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Root " + root.captured(1).toLatin1() +
           "\n/Info " + infoObject + " 0 R\n/Prev " + previous.captured(1).toLatin1() + "\n>>\nstartxref\n" +
           QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

QPageSize pageSizeOf(const ReportPage& page)
{
    return QPageSize(page.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

PdfRenderer::PdfRenderer(ReportEngine& engine) : engine_(engine)
{
    engine_.addRenderer(this);
}

PdfRenderer::~PdfRenderer()
{
    engine_.removeRenderer(this);
}

QByteArray PdfRenderer::renderToBytes(const QList<ReportPage>& pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block so the PDF is finished into the buffer before
        // buffer.data() is read.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setCreator(QString::fromLatin1(Creator));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!pages.isEmpty())
            writer.setPageSize(pageSizeOf(pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("The PDF writer cannot start"));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(pageSizeOf(pages[i]));
                writer.newPage();
            }
            // With zero margins the page fills the whole sheet in 1200-dpi pixels, about 9921 wide
            // for 210 mm.
            PagePainter::paint(painter, pages[i], writer.pageLayout().fullRectPixels(kResolution));
        }
        painter.end();
    }
    return withEngineInformation(buffer.data());
}

void PdfRenderer::render(const QList<ReportPage>& pages, const QString& fileName) const
{
    const QByteArray pdf = renderToBytes(pages);
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw ReportError(QStringLiteral("Unable to write to %1").arg(fileName));
}

} // namespace report
