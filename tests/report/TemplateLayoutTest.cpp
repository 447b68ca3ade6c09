// The seven shipped templates as the engine lays them out: every element of the common frame,
// the measurement rows, the picture and the logo slot.
#include "QtPrinters.h"
#include "report/PageLayout.h"
#include "TemplateRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using report::PageItem;
using report::TextAlign;

namespace {

// Positions match within 0.005 mm, so 48.684 passes for 48.68 but 48.69 does not.
constexpr double kTolerance = 0.005;

MATCHER_P4(IsRect, x, y, w, h, "")
{
    return std::abs(arg.x() - x) < kTolerance && std::abs(arg.y() - y) < kTolerance
        && std::abs(arg.width() - w) < kTolerance && std::abs(arg.height() - h) < kTolerance;
}

// One expected text: box origin and width in mm, size in points and alignment; the height is left
// out because it comes from the font's line height.
struct TextRow {
    const char* text;
    double x, y, w;
    double points;
    TextAlign align;
};

// The frame's texts with every parameter set to its own name, so each text is found by it.
const TextRow kFrameTexts[] = {
    {"Workshop details", 60.0, 197.5, 92.9, 12, TextAlign::Center},
    {"Workshop_Name", 60.0, 210.0, 92.9, 12, TextAlign::Center},
    {"Workshop_Address1", 60.0, 215.0, 92.9, 12, TextAlign::Center},
    {"Workshop_Address2", 60.0, 220.0, 92.9, 12, TextAlign::Center},
    {"Workshop_Website", 60.0, 225.0, 92.9, 12, TextAlign::Center},
    {"Workshop_Phone", 60.0, 230.0, 92.9, 12, TextAlign::Center},
    {"Workshop_Email", 60.0, 235.0, 92.9, 12, TextAlign::Center},
    {"Customer details", 60.0, 247.5, 92.9, 12, TextAlign::Center},
    {"VIN", 60.0, 260.0, 92.9, 12, TextAlign::Center},
    {"Brand", 60.0, 265.0, 92.9, 12, TextAlign::Center},
    {"Model", 60.0, 270.0, 92.9, 12, TextAlign::Center},
    {"Plate", 60.0, 275.0, 92.9, 12, TextAlign::Center},
    {"Name", 60.0, 280.0, 92.9, 12, TextAlign::Center},
};

// Compared by index with the page's line items, so the order matters: the vertical line between
// logo slot and title, the header line, then two pairs enclosing the workshop and customer
// headings at 197.5 and 247.5 mm.
const QLineF kFrameLines[] = {
    {84.12, 6.5, 84.12, 30.463},      {5.62, 30.48, 204.08, 30.48},   {5.62, 196.22, 203.912, 196.22},
    {5.62, 203.72, 203.912, 203.72},  {5.62, 246.22, 203.912, 246.22}, {5.62, 253.72, 203.912, 253.72},
};

// Checks the first item with exactly this text; the box height must equal lineHeightMm of that
// item's own font, and the run width must equal textWidthMm of its text.
void expectText(const report::ReportPage& page, const TextRow& row)
{
    SCOPED_TRACE(row.text);
    const PageItem* item = findText(page, QString::fromUtf8(row.text));
    ASSERT_NE(item, nullptr);
    EXPECT_THAT(item->rect, IsRect(row.x, row.y, row.w, report::PageLayout::lineHeightMm(item->font)));
    EXPECT_EQ(item->font.family, "Arial");
    EXPECT_TRUE(item->font.bold);
    EXPECT_EQ(item->font.color, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(item->font.pointSize, row.points);
    EXPECT_EQ(item->align, row.align);
    // The run itself lies where its alignment puts it.
    const QRectF run = item->textRect;
    EXPECT_NEAR(run.width(), report::PageLayout::textWidthMm(item->text, item->font), 1e-9);
    // Left runs start at x, right runs end at x + w, and centred runs centre on x + w / 2, e.g. 60
    // + 92.9 / 2 = 106.45 mm for the frame texts.
    if (row.align == TextAlign::Left)
        EXPECT_NEAR(run.left(), row.x, 1e-9);
    else if (row.align == TextAlign::Right)
        EXPECT_NEAR(run.right(), row.x + row.w, 1e-9);
    else
        EXPECT_NEAR(run.center().x(), row.x + row.w / 2, 1e-9);
}

class Template : public ::testing::TestWithParam<TemplateCase> {
protected:
    // Runs before every test body; a test that clears params undoes it.
    void SetUp() override
    {
        for (const TextRow& row : kFrameTexts)
            rig.params.insert(QString::fromLatin1(row.text), QString::fromLatin1(row.text));
    }
    // rowsY 0 marks the compression case, which prints six cylinder rows instead of the two
    // pressure rows.
    bool compression() const { return GetParam().rowsY == 0; }

    // Built from the case when the fixture is constructed, before SetUp adds parameters.
    TemplateRig rig{GetParam()};
};

} // namespace

TEST_P(Template, FrameShadowAndBorderComeFirst)
{
    const report::ReportPage page = rig.generate();
    EXPECT_EQ(page.paperMm, QSizeF(210, 297));
    ASSERT_GE(page.items.size(), 2);
    const PageItem& shadow = page.items[0];
    EXPECT_EQ(shadow.kind, PageItem::Kind::Rectangle);
    // The shadow is the frame's size shifted 2.68 mm right and 2.78 mm down, silver with no pen;
    // coming first, it is painted over by the white frame except for strips on the right and
    // below.
    EXPECT_THAT(shadow.rect, IsRect(8.3, 9.0, 198.46, 284.86));
    EXPECT_EQ(shadow.fill, QColor(192, 192, 192));
    EXPECT_EQ(shadow.penPx, 0);
    const PageItem& frame = page.items[1];
    EXPECT_EQ(frame.kind, PageItem::Kind::Rectangle);
    EXPECT_THAT(frame.rect, IsRect(5.62, 6.22, 198.46, 284.86));
    EXPECT_EQ(frame.fill, QColor(Qt::white));
    EXPECT_EQ(frame.penPx, 2);
    EXPECT_EQ(itemsOf(page, PageItem::Kind::Rectangle).size(), 2);
}

TEST_P(Template, FrameLinesAndTexts)
{
    const report::ReportPage page = rig.generate();
    const QList<PageItem> lines = itemsOf(page, PageItem::Kind::Line);
    ASSERT_EQ(lines.size(), std::size(kFrameLines));
    for (size_t i = 0; i < std::size(kFrameLines); ++i) {
        SCOPED_TRACE(i);
        // Each endpoint's Manhattan distance from the expected one must stay within the tolerance.
        EXPECT_NEAR((lines[qsizetype(i)].line.p1() - kFrameLines[i].p1()).manhattanLength(), 0, kTolerance);
        EXPECT_NEAR((lines[qsizetype(i)].line.p2() - kFrameLines[i].p2()).manhattanLength(), 0, kTolerance);
        EXPECT_EQ(lines[qsizetype(i)].penPx, 2);
    }
    // The title box runs from 85.12 to 201.96 mm, just right of the vertical line at 84.12 mm.
    expectText(page, {GetParam().title, 85.12, 15.68, 116.84, 16, TextAlign::Center});
    for (const TextRow& row : kFrameTexts)
        expectText(page, row);
}

TEST_P(Template, MeasurementRows)
{
    if (compression()) {
        for (int n = 1; n <= 6; ++n)
            rig.params.insert(QStringLiteral("Cilindro_%1").arg(n), QStringLiteral("Cylinder # %1: 12,3 Bar").arg(n));
    } else {
        rig.params.insert(QStringLiteral("Presion"), QStringLiteral("12,3 Bar"));
        rig.params.insert(QStringLiteral("Presion_Maxima"), QStringLiteral("18,7 Bar"));
    }
    const report::ReportPage page = rig.generate();
    if (compression()) {
        // Cylinder rows start at 48.68 mm and step 8.128 mm, e.g. 48.68 + 5 × 8.128 = 89.32 for
        // the sixth.
        const double rows[] = {48.68, 56.808, 64.936, 73.064, 81.192, 89.32};
        for (int n = 1; n <= 6; ++n) {
            const QByteArray text = QStringLiteral("Cylinder # %1: 12,3 Bar").arg(n).toUtf8();
            expectText(page, {text.constData(), 74.08, rows[n - 1], 53.34, 12, TextAlign::Left});
        }
        EXPECT_EQ(findText(page, QStringLiteral("Pressure:")), nullptr);
        return;
    }
    const double y = GetParam().rowsY;
    expectText(page, {"Pressure:", 70.0, y, 25.4, 14, TextAlign::Left});
    // The value box, 111.58 to 134.92 mm, is right-aligned; the second row lies 8.128 mm lower,
    // e.g. at 81.808 mm for the fuel case.
    expectText(page, {"12,3 Bar", 111.58, y, 23.34, 14, TextAlign::Right});
    expectText(page, {"Max. Pressure:", 70.0, y + 8.128, 40.4, 14, TextAlign::Left});
    expectText(page, {"18,7 Bar", 111.58, y + 8.128, 23.34, 14, TextAlign::Right});
}

TEST_P(Template, PictureKeepsTheChartsProportionsAtTheBoxWidth)
{
    const report::ReportPage page = rig.generate();
    const QList<PageItem> pictures = itemsOf(page, PageItem::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1);
    const QRectF box = GetParam().pictureBox;
    const QSize size = GetParam().chartSize;
    EXPECT_EQ(pictures[0].picture.size, size);
    // Only the width comes from the box; the height follows the chart's aspect, e.g. 133.7 × 177 /
    // 285 = 83.03 mm, or 129.7 × 217 / 409 = 68.81 mm for compression.
    EXPECT_THAT(pictures[0].rect, IsRect(box.x(), box.y(), box.width(), box.width() * size.height() / size.width()));
    EXPECT_NEAR(pictures[0].rect.bottom(), GetParam().pictureBottom, kTolerance);
    EXPECT_NEAR(pictures[0].rect.height(), compression() ? 68.81 : 83.03, kTolerance);
    // Clear of the workshop line below it.
    EXPECT_LT(pictures[0].rect.bottom(), 196.22);
    // One generate asks the connection for exactly one row.
    EXPECT_EQ(rig.rowRequests, 1);
}

TEST_P(Template, EmptyParametersLeaveTheirRowsBlankAndTheLabelsPrint)
{
    // Clearing also drops the frame parameters that SetUp added, so only fixed labels keep their
    // text.
    rig.params.clear();
    const report::ReportPage page = rig.generate();
    QStringList texts;
    for (const PageItem& item : itemsOf(page, PageItem::Kind::Text)) {
        if (!item.text.isEmpty())
            texts << item.text;
    }
    // In page order: title, the two detail headings, then the pressure labels; the counts come
    // from 3 labels, 11 frame parameters and 6 cylinders (20) or 5 labels, 11 parameters and 2
    // pressures (18).
    QStringList expected{QString::fromLatin1(GetParam().title), "Workshop details", "Customer details"};
    if (!compression())
        expected << "Pressure:" << "Max. Pressure:";
    EXPECT_EQ(texts, expected);
    // Every parameter text is still laid out, empty.
    EXPECT_EQ(itemsOf(page, PageItem::Kind::Text).size(), compression() ? 3 + 11 + 6 : 5 + 11 + 2);
}

TEST_P(Template, LogoOnlyForVelkoInAnyLetterCase)
{
    const report::ReportPage blank = rig.generate();
    ASSERT_TRUE(itemsOf(blank, PageItem::Kind::Image).isEmpty());
    // Inserting the same key replaces its value, so each pass tests one spelling alone.
    for (const char* value : {"Velko", "VELKO", "velko", "vElKo"}) {
        SCOPED_TRACE(value);
        rig.params.insert(QStringLiteral("Logotipo"), QString::fromLatin1(value));
        const report::ReportPage page = rig.generate();
        // The logo adds exactly one item, appended after all the others.
        ASSERT_EQ(page.items.size(), blank.items.size() + 1);
        const PageItem& logo = page.items.back();
        ASSERT_EQ(logo.kind, PageItem::Kind::Image);
        // The slot is 71.2 mm wide, with a height set by the image's 500:82 aspect, 71.2 × 82 /
        // 500 = 11.6768 mm.
        EXPECT_THAT(logo.rect, IsRect(10.0, 12.5, 71.2, 71.2 * 82 / 500));
        EXPECT_NEAR(logo.rect.height(), 11.68, kTolerance);
        EXPECT_EQ(logo.image.size(), QSize(500, 82));
        EXPECT_EQ(logo.image.depth(), 32); // read from the 24-bit bitmap as RGB32
        // Nothing else moves.
        for (qsizetype i = 0; i < blank.items.size(); ++i)
            EXPECT_EQ(page.items[i].rect, blank.items[i].rect) << i;
    }
    // An empty value, a misspelling and a trailing space all give no image: only letter case may
    // differ.
    for (const char* value : {"", "Velco", "Velko ", "Orskad"}) {
        SCOPED_TRACE(value);
        rig.params.insert(QStringLiteral("Logotipo"), QString::fromLatin1(value));
        EXPECT_TRUE(itemsOf(rig.generate(), PageItem::Kind::Image).isEmpty());
    }
}

TEST_P(Template, WideDetailsLoseCharactersFromTheirEndAndStayCentred)
{
    const QString wide = QStringLiteral("Talleres Mecánicos Hermanos Rodríguez e Hijos, Sociedad Limitada");
    rig.params.insert(QStringLiteral("Workshop_Name"), wide);
    const PageItem* item = nullptr;
    const report::ReportPage page = rig.generate();
    // The cut item is found as a non-empty prefix of the wide name; the last such text item wins.
    for (const PageItem& candidate : page.items) {
        if (candidate.kind == PageItem::Kind::Text && !candidate.text.isEmpty() && wide.startsWith(candidate.text))
            item = &candidate;
    }
    ASSERT_NE(item, nullptr);
    ASSERT_LT(item->text.size(), wide.size());
    EXPECT_LE(item->textRect.width(), 92.9);
    // One more character would overflow the 92.9 mm box, so the cut keeps the longest prefix that
    // fits, still centred on 106.45 mm.
    EXPECT_GT(report::PageLayout::textWidthMm(wide.left(item->text.size() + 1), item->font), 92.9);
    EXPECT_NEAR(item->textRect.center().x(), 60.0 + 92.9 / 2, 1e-9);
}

using PressureTemplate = Template;

TEST_P(PressureTemplate, WidePressureLosesCharactersFromItsEndAndStillEndsAtTheBoxEdge)
{
    // Fifteen characters, more than the 23.34 mm value box holds at 14 points.
    rig.params.insert(QStringLiteral("Presion"), QStringLiteral("123456789,0 Bar"));
    const report::ReportPage page = rig.generate();
    const PageItem* item = nullptr;
    for (const PageItem& candidate : page.items) {
        if (candidate.kind == PageItem::Kind::Text && candidate.text.startsWith(QLatin1String("1234")))
            item = &candidate;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(QStringLiteral("123456789,0 Bar").startsWith(item->text));
    EXPECT_LT(item->text.size(), 15);
    EXPECT_LE(item->textRect.width(), 23.34);
    // The cut run still ends on the box's right edge, 111.58 + 23.34 = 134.92 mm.
    EXPECT_NEAR(item->textRect.right(), 134.92, 1e-9);
}

// Names each instance by its design string.
const auto kDesignName = [](const auto& p) { return std::string(p.param.design); };
INSTANTIATE_TEST_SUITE_P(Shipped, Template, ::testing::ValuesIn(kTemplateCases), kDesignName);
// All but the compression template, which has cylinder rows.
INSTANTIATE_TEST_SUITE_P(Shipped, PressureTemplate, ::testing::ValuesIn(kTemplateCases + 1, std::end(kTemplateCases)),
                         kDesignName);
