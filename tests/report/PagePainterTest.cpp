// A generated page painted onto pixels, into a PDF and kept as a snapshot.
#include "QtPrinters.h"
#include "report/PagePainter.h"
#include "report/PdfRenderer.h"
#include "report/ReportError.h"
#include "report/Snapshot.h"
#include "ScriptedInteraction.h"
#include "TemplateRig.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using report::PageItem;

namespace {

// Eight pixels per millimetre, so an A4 page paints to 1680 by 2376 px and a line at 30.48 mm
// lands at 243.84 px.
constexpr double kPixelsPerMm = 8;

// Each call builds a fresh rig with a full set of values, and adds the logo parameter only when
// logo is set.
report::ReportPage samplePage(const TemplateCase& c, bool logo)
{
    TemplateRig rig(c);
    rig.params = {{"Presion", "12,3 Bar"},
                  {"Presion_Maxima", "18,7 Bar"},
                  {"Cilindro_1", "Cylinder # 1: 12,3 Bar"},
                  {"Cilindro_2", "Cylinder # 2: 11,8 Bar"},
                  {"Cilindro_3", "Cylinder # 3: 12,5 Bar"},
                  {"Cilindro_4", "Cylinder # 4: 12,0 Bar"},
                  {"Cilindro_5", "Cylinder # 5:  0,0 Bar"},
                  {"Cilindro_6", "Cylinder # 6:  0,0 Bar"},
                  {"Workshop_Name", "Talleres Norte"},
                  {"Workshop_Address1", "Calle Mayor 12"},
                  {"Workshop_Address2", "28013 Madrid"},
                  {"Workshop_Website", "www.talleresnorte.es"},
                  {"Workshop_Phone", "+34 910 000 000"},
                  {"Workshop_Email", "taller@talleresnorte.es"},
                  {"VIN", "VIN: WVWZZZ1JZXW000001"},
                  {"Brand", "Brand: Volkswagen"},
                  {"Model", "Model: Golf"},
                  {"Plate", "Plate: 1234 ABC"},
                  {"Name", "Name: Ana García"}};
    if (logo)
        rig.params.insert(QStringLiteral("Logotipo"), QStringLiteral("Velko"));
    return rig.generate();
}

report::ReportPage fuelPage(bool logo)
{
    return samplePage(kTemplateCases[3], logo);
}

QImage paintAt(const report::ReportPage& page, double pixelsPerMm)
{
    // Sized to A4 at the given density and rounded, e.g. 420 by 594 px at 2 px/mm; filled white
    // first because a new QImage's pixels are undefined.
    QImage image(qRound(210 * pixelsPerMm), qRound(297 * pixelsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::PagePainter::paint(painter, page, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

bool dark(const QImage& image, int x, int y)
{
    // A gray value below 96 counts as ink, which keeps anti-aliased fringes and the silver shadow
    // (gray 192) out of the dark sets.
    return qGray(image.pixel(x, y)) < 96;
}

// The dark rows in column x between rows from and to.
QList<int> darkRows(const QImage& image, int x, int from, int to)
{
    QList<int> rows;
    for (int y = from; y <= to; ++y) {
        if (dark(image, x, y))
            rows << y;
    }
    return rows;
}

// Truncates the mm rectangle to pixels and returns the largest x of any dark pixel in it, or -1
// when it holds none.
int rightmostDark(const QImage& image, const QRectF& mm)
{
    int right = -1;
    for (int y = int(mm.top() * kPixelsPerMm); y < int(mm.bottom() * kPixelsPerMm); ++y)
        for (int x = int(mm.left() * kPixelsPerMm); x < int(mm.right() * kPixelsPerMm); ++x)
            if (dark(image, x, y))
                right = std::max(right, x);
    return right;
}

} // namespace

TEST(PagePainter, LinesAreTwoDevicePixelsOnWholePixels)
{
    const QImage image = paintAt(fuelPage(false), kPixelsPerMm);
    image.save(keepPath(QStringLiteral("fuel-8px-per-mm.png")));
    // The header line at y 30.48 mm = 243.84 px, seen half way along; the workshop lines.
    EXPECT_EQ(darkRows(image, 1000, 230, 255), (QList<int>{243, 244}));
    // The workshop lines at 196.22 and 203.72 mm fall at 1569.76 and 1629.76 px; each 2-pixel pen
    // covers two whole rows rather than three partial ones.
    EXPECT_EQ(darkRows(image, 1000, 1560, 1640), (QList<int>{1569, 1570, 1629, 1630}));
    // The frame's left border at x 5.62 mm = 44.96 px.
    QList<int> columns;
    // Row 1200 is 150 mm down, between the header line and the workshop lines, where the scan
    // should meet only the left border.
    for (int x = 30; x < 60; ++x) {
        if (dark(image, x, 1200))
            columns << x;
    }
    EXPECT_EQ(columns, (QList<int>{44, 45}));
    // The shadow shows silver beyond the frame's right edge and below it.
    EXPECT_EQ(QColor(image.pixel(qRound(205.5 * kPixelsPerMm), 1200)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(image.pixel(1000, qRound(292.5 * kPixelsPerMm))), QColor(192, 192, 192));
}

TEST(PagePainter, RightAlignedTextsEndOnTheBoxEdgeOnTheDevice)
{
    const QImage image = paintAt(fuelPage(false), kPixelsPerMm);
    // "12,3 Bar" in its row: ink ends at 134.92 mm = 1079 px, less the side bearing of "r".
    const int right = rightmostDark(image, QRectF(111.58, 73.68, 30, 6));
    EXPECT_LE(right, 1080);
    EXPECT_GE(right, 1072);
}

TEST(PagePainter, ACutTextStaysInItsBoxWhereTheDeviceMeasuresWider)
{
    // A text that the layout let fill its box, painted on a device that measures it wider: a
    // cut text loses characters from its end, a fixed text prints whole.
    for (const bool truncates : {true, false}) {
        SCOPED_TRACE(truncates);
        report::ReportPage page;
        page.paperMm = QSizeF(210, 297);
        PageItem item;
        item.kind = PageItem::Kind::Text;
        // Twenty capitals at 12 points are far wider than the 30 mm box, so uncut text inks past
        // its edge at 50 mm = 400 px.
        item.text = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
        item.font.pointSize = 12;
        item.rect = QRectF(20, 20, 30, 6);
        item.truncates = truncates;
        page.items.push_back(item);
        const QImage image = paintAt(page, kPixelsPerMm);
        // The scan reaches 150 mm to the right so that overflowing ink is seen.
        const int right = rightmostDark(image, QRectF(20, 20, 150, 6));
        if (truncates)
            EXPECT_LE(right, qRound(50 * kPixelsPerMm));
        else
            EXPECT_GT(right, qRound(50 * kPixelsPerMm));
    }
}

TEST(PagePainter, ThePictureFillsItsBoxWidthAndTheLogoItsSlot)
{
    const QImage image = paintAt(fuelPage(true), kPixelsPerMm);
    image.save(keepPath(QStringLiteral("fuel-velko-8px-per-mm.png")));
    // Something of the chart is drawn near each end of the picture's width and height.
    const QRectF picture(37.5, 110.0, 133.7, 83.03);
    int left = 100000, top = 100000, right = -1, bottom = -1;
    // Any pixel that is not pure white in this margin around the picture widens the found extent;
    // each edge must then lie within 1 mm.
    for (int y = int(105 * kPixelsPerMm); y < int(195.5 * kPixelsPerMm); ++y) {
        for (int x = int(30 * kPixelsPerMm); x < int(180 * kPixelsPerMm); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_NEAR(left / kPixelsPerMm, picture.left(), 1.0);
    EXPECT_NEAR(right / kPixelsPerMm, picture.right(), 1.0);
    EXPECT_NEAR(top / kPixelsPerMm, picture.top(), 1.0);
    EXPECT_NEAR(bottom / kPixelsPerMm, picture.bottom(), 1.0);
    // The logo's blue badge at its top-left, inside the slot.
    const QColor badge(image.pixel(qRound(12 * kPixelsPerMm), qRound(15 * kPixelsPerMm)));
    EXPECT_GT(badge.blue(), 150);
    EXPECT_LT(badge.red(), 80);
}

class PdfOutput : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(PdfOutput, OneA4PageWithTheEnginesOwnInformation)
{
    // The compression report in the own edition, the others with the logo.
    const bool logo = GetParam().rowsY != 0;
    const QByteArray pdf = report::PdfRenderer::renderToBytes({samplePage(GetParam(), logo)});
    QFile kept(keepPath(QString::fromLatin1(GetParam().design) + QStringLiteral(".pdf")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(pdf);
    kept.close();

    EXPECT_TRUE(pdf.startsWith("%PDF-1."));
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    // One page dictionary means one page; 210 by 297 mm is 595.28 by 841.89 points, which the box
    // rounds to 595 by 842.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]")); // A4 in whole points
    EXPECT_TRUE(pdf.contains("LiberationSans-Bold"));
    EXPECT_EQ(pdf.contains("/Subtype /Image"), logo);
    // The last trailer names the information object the update wrote.
    const QString tail = QString::fromLatin1(pdf.mid(pdf.lastIndexOf("trailer")));
    const QRegularExpressionMatch info = QRegularExpression(QStringLiteral(R"(/Info (\d+) 0 R)")).match(tail);
    ASSERT_TRUE(info.hasMatch());
    // The last header of that object number is taken, so a rewritten copy wins over an earlier
    // one.
    const QByteArray object = pdf.mid(pdf.lastIndexOf("\n" + info.captured(1).toLatin1() + " 0 obj"));
    // Builds the PDF text-string form: a FEFF mark, then each byte as a four-digit uppercase hex
    // UTF-16 unit, e.g. "Ab" becomes <FEFF00410062>; this matches only for ASCII text.
    const auto hex = [](const char* text) {
        QByteArray out = "<FEFF";
        for (const char* c = text; *c; ++c)
            out += QByteArray::number(quint8(*c), 16).rightJustified(4, '0').toUpper();
        return out + '>';
    };
    EXPECT_TRUE(object.contains("/Creator " + hex(report::PdfRenderer::Creator)));
    EXPECT_TRUE(object.contains("/Producer " + hex(report::PdfRenderer::Producer)));
    // The update's xref entry points at that object.
    const QRegularExpressionMatch entry =
        QRegularExpression(QStringLiteral(R"(xref\n\d+ 1\n(\d{10}) 00000 n \n)")).match(QString::fromLatin1(pdf.mid(pdf.lastIndexOf("\nxref\n") + 1)));
    ASSERT_TRUE(entry.hasMatch());
    // The ten-digit field is a byte offset from the start of the file; the regex matches only a
    // section with one entry.
    EXPECT_TRUE(pdf.mid(entry.captured(1).toLongLong()).startsWith(info.captured(1).toLatin1() + " 0 obj"));
}

// One instance per shipped case, named by its design string so that a failure names the template.
INSTANTIATE_TEST_SUITE_P(Shipped, PdfOutput, ::testing::ValuesIn(kTemplateCases),
                         [](const auto& p) { return std::string(p.param.design); });

TEST(Snapshot, KeepsThePagesAsGenerated)
{
    // With the logo, text, line, rectangle, picture and image items all pass through the snapshot.
    const QList<report::ReportPage> pages{fuelPage(true)};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    report::Snapshot::write(pages, buffer);
    // Writing leaves the position at the end; without the rewind, reading would start at the end
    // of the data.
    buffer.seek(0);
    const QList<report::ReportPage> read = report::Snapshot::read(buffer);
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read[0].items.size(), pages[0].items.size());
    EXPECT_EQ(read[0].paperMm, pages[0].paperMm);
    // Items are compared pairwise in order, so a reordered snapshot fails too.
    for (qsizetype i = 0; i < pages[0].items.size(); ++i) {
        const PageItem& a = pages[0].items[i];
        const PageItem& b = read[0].items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.rect, a.rect);
        EXPECT_EQ(b.line, a.line);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.font.pointSize, a.font.pointSize);
        EXPECT_EQ(b.align, a.align);
        EXPECT_EQ(b.penPx, a.penPx);
        EXPECT_EQ(b.picture.picture, a.picture.picture);
        EXPECT_EQ(b.image, a.image);
    }
    // Painted alike.
    EXPECT_EQ(paintAt(read[0], 2), paintAt(pages[0], 2));
}

TEST(Snapshot, RefusesWhatIsNotOne)
{
    // The explicit length 27 keeps the two zero bytes, which the char-pointer constructor alone
    // would stop before.
    for (const QByteArray& bytes : {QByteArray("%PDF-1.4\n"), QByteArray("Tarnvale report snapshot\n\x00\x00", 27)}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(report::Snapshot::read(buffer), report::ReportError);
    }
}
