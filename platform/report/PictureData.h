#pragma once

#include <QByteArray>
#include <QSize>

class QPicture;

namespace report {

// A vector picture with the size it was drawn at, as a data connection delivers it: a small
// header (magic "TVPC", version, width and height in pixels) followed by the QPicture data. The
// size travels with the picture because QPicture only knows the bounds of what was drawn.
struct PictureData {
    QSize size;             // pixels at 96 per inch, each at least 1
    QByteArray picture;     // QPicture::data()

    static PictureData record(const QPicture& picture, const QSize& size);
    QByteArray encode() const;
    // Throws ReportError for bytes that are not such a picture.
    static PictureData decode(const QByteArray& bytes);
    bool isNull() const { return picture.isEmpty(); }
};

} // namespace report
