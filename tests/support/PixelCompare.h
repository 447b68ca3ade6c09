#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cstdlib>

// Comparisons of pictures pixel by pixel, on the red, green and blue channels of their QRgb
// values (alpha is not compared: the pictures compared are opaque).
namespace pixels {

// The largest difference of two colours in one channel.
inline int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The largest channel difference between two 32-bit images read as they are stored, 256 when
// their sizes differ.
inline int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, channelDifference(pa[x], pb[x]));
    }
    return largest;
}

// The share of the pixels of two images of one size whose colours differ by more than
// `tolerance` in some channel.
inline double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += channelDifference(a.pixel(x, y), b.pixel(x, y)) > tolerance ? 1 : 0;
    }
    return double(differing) / (double(a.width()) * a.height());
}

} // namespace pixels
