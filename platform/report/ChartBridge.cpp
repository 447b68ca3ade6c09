/*
 * Paints the chart into a QPicture the size of the chart's rectangle, then encodes the picture and
 * writes it as the connection's next blob value.
 */
#include "report/ChartBridge.h"

#include "chart/BarChart.h"
#include "report/DataConnection.h"
#include "report/PictureData.h"

#include <QPainter>
#include <QPicture>

namespace report {

void WriteChartBlob(DataConnection& connection, const chart::BarChart& chart)
{
    const QRect rectangle = chart.rect();
    // Each side is at least 1, so a 0x50 rectangle records as a 1x50 picture.
    const QSize size = rectangle.size().expandedTo(QSize(1, 1));
    QPicture picture;
    {
        // The painter ends at the closing brace, which finishes the recording before it is
        // encoded.
        QPainter painter(&picture);
        chart.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    connection.WriteBlobData(PictureData::record(picture, size).encode());
}

} // namespace report
