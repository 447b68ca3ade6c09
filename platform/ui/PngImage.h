#pragma once

#include <QImage>
#include <QString>

namespace ui {

// A PNG picture loaded from the program's resources by name (":/pictures/<name>.png"), the
// name matched without regard to case. Main thread only.
class PngImage {
public:
    // Loads the picture; returns false and keeps the previous one when there is none.
    bool LoadFromResourceName(const QString& name);
    const QImage& image() const { return image_; }
    // The resource name as it was asked for, of the picture held now.
    const QString& name() const { return name_; }

private:
    QImage image_;
    QString name_;
};

} // namespace ui
