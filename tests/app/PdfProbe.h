#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// Reads a PDF file as a person would see it, through poppler's command-line tools.
class PdfProbe {
public:
    struct Word {
        QString text;
        QPointF at;        // left end of its base line box (xMin, yMax), in points from the top left
        double top = 0;    // yMin: how far the box reaches up depends on the font's declared ascent
    };

    explicit PdfProbe(QString fileName) : fileName_(std::move(fileName)) {}

    // The number of pages; -1 when the file cannot be read.
    int pages() const;
    // The size of the first page in points (A4 is 595 x 842).
    QSizeF pageSize() const;
    // The words of the first page in reading order.
    QList<Word> words() const;
    // The first page in shades of grey at `dotsPerInch`; null when it cannot be rendered.
    QImage render(int dotsPerInch) const;

    // How far apart two renderings of one size are: the share of pixels whose grey differs by
    // more than a quarter of the scale from that of every pixel at or next to their place in the
    // other, so that a line that lands one pixel further counts for nothing (1 for images of
    // different sizes).
    static double difference(const QImage& a, const QImage& b);

private:
    // The standard output of `tool options file after`.
    QString run(const QString& tool, QStringList options, const QStringList& after = {}) const;

    QString fileName_;
};
