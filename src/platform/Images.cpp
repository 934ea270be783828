#include "Images.h"

#include "UiLogging.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QSet>

namespace {
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> images;
    return images;
}

QSet<QString> &warned()
{
    static QSet<QString> names;
    return names;
}

QImage load(const QString &path)
{
    if (!QFile::exists(path))
        return {};
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        // Drawn at its own size by the toolkit's SVG image plugin, loaded with the first
        // drawing: the SVG library is not mapped at every launch for icons the login screen
        // does not show.
        QImageReader reader(path, "svg");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.isNull())
            return {};
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return image;
    }
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        // Read by the built-in reader: asked to detect the format, the toolkit first loads every
        // image plugin to ask whether it reads PNG too.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(path);
}
} // namespace

QImage Images::named(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (const auto it = cache().constFind(name); it != cache().cend())
        return *it;

    QStringList candidates{name, name + QLatin1String(".png"), name + QLatin1String(".svg")};
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        candidates << name.chopped(4) + QLatin1String(".svg");
    for (const QString &candidate : std::as_const(candidates)) {
        const QImage image = load(QStringLiteral(":/images/") + candidate);
        if (!image.isNull()) {
            cache().insert(name, image);
            return image;
        }
    }
    if (!warned().contains(name)) {
        warned().insert(name);
        qCWarning(lcPlatformUi).noquote() << "no image named" << name;
    }
    return {};
}

void Images::clearCache()
{
    cache().clear();
    warned().clear();
}
