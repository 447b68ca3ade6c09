// The dials of the main window's live and saved screens: wherever a hand points, the caption
// and the labels of the scale's two ends stay uncovered.
#include "Form1Fixture.h"

#include "instruments/AngularGauge.h"
#include "instruments/DialLayout.h"

#include <QPainterPath>

namespace {

using instruments::AngularGauge;
using instruments::DialLayout;
using instruments::Hand;

constexpr int kSteps = 1080;    // a quarter of a degree apart over the 270 degrees

struct Text {
    QString what;
    QRectF rect;
};

// Collects the rectangles a hand must never touch: one per caption line, then the labels at the
// two ends of the scale. The `what` text names each one in the failure message.
QList<Text> textsToKeepClear(const DialLayout& layout)
{
    QList<Text> texts;
    for (int i = 0; i < layout.captionRects.size(); ++i)
        texts.append({QStringLiteral("caption \"%1\"").arg(layout.captionLines[i]), layout.captionRects[i]});
    texts.append({QStringLiteral("label \"%1\"").arg(layout.labels.first().text), layout.labels.first().rect});
    texts.append({QStringLiteral("label \"%1\"").arg(layout.labels.last().text), layout.labels.last().rect});
    return texts;
}

// The main hand is always swept. The peak hand and the external hand (swept as Hand::Maximum) are
// added only when this gauge has them.
QList<Hand> handsOf(const AngularGauge& gauge)
{
    QList<Hand> hands{Hand::Main};
    if (gauge.peakHand())
        hands.append(Hand::Peak);
    if (gauge.externalHand())
        hands.append(Hand::Maximum);
    return hands;
}

} // namespace

TEST_F(Form1Test, NoHandAtAnyValueCoversTheCaptionOrAnEndLabel)
{
    createForm();
    const QList<AngularGauge*> gauges = form->findChildren<AngularGauge*>();
    // The count covers every AngularGauge in the window, live and saved, whether or not its screen
    // is on view.
    ASSERT_EQ(gauges.size(), 16) << "ten live dials and six saved ones";
    for (const AngularGauge* gauge : gauges) {
        // The layout is worked out for the gauge's own rectangle, so the caption, label and hand
        // geometry matches what the gauge paints.
        const DialLayout layout(*gauge, gauge->rect());
        ASSERT_FALSE(layout.captionRects.isEmpty()) << gauge->objectName().toStdString();
        const QList<Text> texts = textsToKeepClear(layout);
        // Both ends come from angleForValue. The sweep therefore covers the whole scale whichever
        // way the gauge turns, and `to` may be smaller than `from`.
        const double from = gauge->angleForValue(gauge->minimum());
        const double to = gauge->angleForValue(gauge->maximum());
        for (const Hand hand : handsOf(*gauge)) {
            for (const Text& text : texts) {
                // A pixel of antialiasing around the text.
                const QRectF near = text.rect.adjusted(-1, -1, 1, 1);
                for (int step = 0; step <= kSteps; ++step) {
                    // This interpolates linearly between the end angles. For example, with from =
                    // -135 and to = 135, step 4 gives -135 + 270 * 4 / 1080 = -134, and step 1080
                    // gives exactly 135.
                    const double angle = from + (to - from) * step / kSteps;
                    QPainterPath outline;
                    outline.addPolygon(layout.handOutline(hand, angle));
                    // QPainterPath::intersects counts both crossing edges and overlap with the
                    // enclosed area, so a rectangle that lies wholly inside the hand's polygon
                    // also fails.
                    if (outline.intersects(near)) {
                        ADD_FAILURE() << gauge->objectName().toStdString() << ": hand " << int(hand) << " at "
                                      << angle << " degrees covers the " << text.what.toStdString();
                        // Only the first covering angle is reported, which gives one failure for
                        // each hand and text pair instead of hundreds.
                        break;
                    }
                }
            }
        }
    }
}
