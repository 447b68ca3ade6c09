/*
 * Reads a PDF the way a viewer shows it by running poppler's command-line tools on the stored file
 * name and parsing what they print. pages and pageSize read the text report of pdfinfo. words
 * reads the per-word boxes that pdftotext writes for page one. render has pdftoppm rasterise page
 * one into a temporary directory and loads the result. difference compares two such renderings
 * with a tolerance of one pixel in place and a quarter of the grey scale in shade.
 */
#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

// Options is taken by value, so appending the file and the trailing arguments leaves the caller's
// list alone. The exit code is not looked at: output collected within 30 s is returned, and a tool
// that never starts gives an empty string.
QString PdfProbe::run(const QString& tool, QStringList options, const QStringList& after) const
{
    QProcess process;
    process.start(tool, options << fileName_ << after);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfProbe::pages() const
{
    // MultilineOption lets ^ anchor at each line of pdfinfo's report, so "Pages:          1"
    // yields 1.
    const QRegularExpression pattern(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pattern.match(run(QStringLiteral("pdfinfo"), {}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF PdfProbe::pageSize() const
{
    // A line such as "Page size: 595.276 x 841.89 pts (A4)" yields 595.276 by 841.89. With no
    // match the result is a default, invalid QSizeF.
    const QRegularExpression pattern(QStringLiteral(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pattern.match(run(QStringLiteral("pdfinfo"), {}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<PdfProbe::Word> PdfProbe::words() const
{
    // -bbox makes pdftotext write HTML with one word element per word, -f 1 -l 1 keeps to page
    // one, and the trailing "-" sends it to standard output.
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-q"), QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1")},
                             {QStringLiteral("-")});
    // The pattern relies on pdftotext's attribute order. xMax is matched but not captured, so the
    // groups are xMin, yMin, yMax and the text.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> found;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        QString text = m.captured(4);
        // &amp; is decoded last, so a literal "&amp;lt;" ends as "&lt;" and not as "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        found.push_back({text, QPointF(m.captured(1).toDouble(), m.captured(3).toDouble()), m.captured(2).toDouble()});
    }
    return found;
}

QImage PdfProbe::render(int dotsPerInch) const
{
    // The directory and the PGM in it are deleted when out goes out of scope, so the image must be
    // loaded before returning.
    QTemporaryDir out;
    const QString stem = out.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    // With -singlefile the output is named stem plus ".pgm" and has no page suffix. -gray makes it
    // a greymap.
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-q"), QStringLiteral("-gray"),
                                                 QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                                 QString::number(dotsPerInch), fileName_, stem});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return {};
    // The conversion gives one byte per pixel, which unmatched indexes directly. A missing file
    // stays a null image.
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

namespace {

// The share of pixels of `a` that find no pixel of like grey (within a quarter of the scale) at
// their place in `b` or next to it.
double unmatched(const QImage& a, const QImage& b)
{
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int grey = a.constScanLine(y)[x];
            bool matched = false;
            // The 3×3 neighbourhood is clipped to b's edges, and the search stops at the first
            // match. A grey of 200 matches 140 (a difference of 60) but not 130 (a difference of
            // 70).
            for (int ny = std::max(0, y - 1); ny <= std::min(b.height() - 1, y + 1) && !matched; ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(b.width() - 1, x + 1) && !matched; ++nx)
                    matched = std::abs(grey - int(b.constScanLine(ny)[nx])) <= 64;
            }
            count += matched ? 0 : 1;
        }
    }
    // Example: 10 unmatched pixels in a 100×100 image give 0.001.
    return double(count) / (qint64(a.width()) * a.height());
}

} // namespace

double PdfProbe::difference(const QImage& a, const QImage& b)
{
    // If a is not null and the sizes agree, b is not null either.
    if (a.isNull() || a.size() != b.size())
        return 1;
    // Both directions are needed. A one-pixel line present only in b leaves every pixel of a
    // matched by b's background next to it. Yet the line's pixels in b find nothing in a.
    return std::max(unmatched(a, b), unmatched(b, a));
}
