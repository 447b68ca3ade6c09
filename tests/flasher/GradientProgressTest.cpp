#include "ui/GradientProgress.h"

#include <QImage>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QImage rendered(int percent)
{
    ui::GradientProgress bar;
    bar.resize(481, 42);
    bar.setCaption(QStringLiteral("Progress...[%d%%]"));
    bar.setPercent(percent);
    return bar.grab().toImage();
}

TEST(GradientProgress, CaptionIsFormattedWithThePercent)
{
    ui::GradientProgress bar;
    bar.setCaption(QStringLiteral("Progreso...[%d%%]"));
    EXPECT_EQ(bar.displayedCaption(), "Progreso...[0%]");
    bar.setPercent(57);
    EXPECT_EQ(bar.displayedCaption(), "Progreso...[57%]");
    bar.setCaption(QStringLiteral("Broken %s [%d%%]"));
    EXPECT_EQ(bar.displayedCaption(), "Broken %s [%d%%]");
}

TEST(GradientProgress, ValuesOutsideTheRangeLeaveTheBarUnchanged)
{
    ui::GradientProgress bar;
    bar.setPercent(40);
    for (int wrong : {-1, 101, 1000})
        bar.setPercent(wrong);
    EXPECT_EQ(bar.percent(), 40);
}

// Pixels away from the centred caption: row 4, columns where the fill, the background and a
// gap lie.
TEST(GradientProgress, FillCoversThePercentShareOverTheGradientBackground)
{
    const QColor silver(192, 192, 192);
    const QImage empty = rendered(0);
    EXPECT_EQ(empty.pixelColor(3, 4), silver);
    EXPECT_EQ(empty.pixelColor(240, 4), silver);

    const QImage half = rendered(57);
    EXPECT_EQ(half.pixelColor(5, 4), silver); // a gap: step of 4, gap of 1
    const QColor fill = half.pixelColor(268, 4);
    const QColor background = half.pixelColor(278, 4);
    EXPECT_EQ(fill.red(), 0);
    EXPECT_GT(fill.green(), 160);  // green to lime, well on its way at 57 %
    EXPECT_NEAR(background.green(), 128 * 277 / 479, 3); // black to green over the whole width
    EXPECT_EQ(background.blue(), 0);

    const QImage full = rendered(100);
    EXPECT_GT(full.pixelColor(473, 4).green(), 240);
}

} // namespace
