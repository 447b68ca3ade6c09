#include "PngImage.h"

#include <QDir>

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
    image_ = loaded;
    name_ = name;
    return true;
}

} // namespace ui
