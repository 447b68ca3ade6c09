#include "ui/PngImage.h"

#include <QDir>

#include <utility>

namespace ui {

namespace {
QString resourcePath(const QString& name)
{
    const QDir dir(QStringLiteral(":/pictures"));
    const QString wanted = name + QStringLiteral(".png");
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}
} // namespace

bool PngImage::LoadFromResourceName(const QString& name)
{
    const QString path = resourcePath(name);
    QImage loaded;
    if (path.isEmpty() || !loaded.load(path, "PNG"))
        return false;
    image_ = std::move(loaded);
    name_ = name;
    return true;
}

QPixmap PngImage::takePixmap()
{
    // Converted in place where the pixels allow it, so no second copy exists even for a moment.
    return QPixmap::fromImage(std::exchange(image_, QImage()));
}

} // namespace ui
