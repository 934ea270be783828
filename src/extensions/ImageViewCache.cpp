#include "ImageViewCache.h"

#include "KXString.h"
#include "platform/ImageLoader.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

namespace ImageViewCache {
namespace {

// Every image shown through a server path also lands in the disk cache under its address.
void storeStep(const ImageLoader::Result &result)
{
    if (!result.ok())
        return;
    ImageLoader::sharedLoader().storeImage(result.image, ImageLoader::keyForUrl(result.url), true);
}

// Nothing but blanks and slashes ("", " ", "/", "//", " / ") names no file: completed, such
// a path would name the service's root.
bool namesNoFile(const QString &path)
{
    return std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.isSpace() || c == QLatin1Char('/'); });
}

void loadPath(QLabel *view, const QString &path, const QImage &placeholder, ImageLoader::Options options)
{
    const QUrl url = namesNoFile(path) ? QUrl() : QUrl(KXString::redirectUrl(path), QUrl::StrictMode);
    ImageLoader::sharedLoader().setImage(view, url, placeholder, options, storeStep);
}

void loadAddress(QLabel *view, const QString &address, const QImage &placeholder)
{
    ImageLoader::sharedLoader().setImage(view, QUrl(address, QUrl::StrictMode), placeholder);
}

} // namespace

void imageCache(QLabel *view, const QString &path)
{
    loadPath(view, path, QImage(), ImageLoader::NoOptions);
}

void imageCache(QLabel *view, const QString &path, const QString &placeholderName)
{
    loadPath(view, path, Images::named(placeholderName), ImageLoader::RetryFailed);
}

void imageCache(QLabel *view, const QString &path, const QImage &placeholderImage)
{
    loadPath(view, path, placeholderImage, ImageLoader::RetryFailed);
}

void imageURL(QLabel *view, const QString &url, const QString &placeholderName)
{
    loadAddress(view, url, Images::named(placeholderName));
}

void imageURL(QLabel *view, const QString &url, const QImage &placeholderImage)
{
    loadAddress(view, url, placeholderImage);
}

QImage shownImage(const QLabel *view)
{
    if (!view)
        return {};
    const QPixmap pixmap = view->pixmap();
    return pixmap.isNull() ? QImage() : pixmap.toImage();
}

} // namespace ImageViewCache
