#pragma once

namespace chart {
class BarChart;
}

namespace report {

class DataConnection;

// The chart bridge of a row handler: records `chart` as it is now (title, axes, bars, marks)
// into a vector picture of its client size in pixels and writes it as the value of the row's
// graphic field.
void WriteChartBlob(DataConnection& connection, const chart::BarChart& chart);

} // namespace report
