#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace ui {

// A PNG picture loaded from the program's resources by name (":/pictures/<name>.png"), the
// name matched without regard to case. Main thread only.
class PngImage {
public:
    // Loads the picture; returns false and keeps the previous one when there is none.
    bool LoadFromResourceName(const QString& name);
    // Hands the picture loaded last over to the control that shows it, so each picture is held
    // once; the loader keeps only its name.
    QPixmap takePixmap();
    // The resource name as it was asked for, of the picture loaded last.
    const QString& name() const { return name_; }

private:
    QImage image_;
    QString name_;
};

} // namespace ui
