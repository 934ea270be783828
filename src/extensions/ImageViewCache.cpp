#include "ImageViewCache.h"

#include "KXString.h"
#include "network/AppConfig.h"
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
bool onlyBlanksAndSlashes(const QString &path)
{
    return std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.isSpace() || c == QLatin1Char('/'); });
}

// The place an address names, as the server sees it: scheme, host and port, then the path
// with its dot segments resolved and empty segments dropped; query and fragment left out.
// So "http://h/", "http://h/./?", "http://h:80/#" and "http://h//files/." read as the root or
// the files folder they are.
QString placeOf(const QUrl &url)
{
    QStringList segments;
    const QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : parts) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        segments << segment;
    }
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port)
           + QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// The address of the file a server path names; empty when it names none: a path of blanks
// and slashes, or one that resolves to the service's root or the files folder itself
// ("./", "?", "#", "files/"), which would fetch a listing or a page, never an image.
QUrl fileAddress(const QString &path)
{
    if (onlyBlanksAndSlashes(path))
        return {};
    const QUrl url(KXString::redirectUrl(path), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString place = placeOf(url);
    if (place == placeOf(QUrl(AppConfig::baseUrl())) || place == placeOf(QUrl(AppConfig::downloadUrl())))
        return {};
    return url;
}

void loadPath(QLabel *view, const QString &path, const QImage &placeholder, ImageLoader::Options options)
{
    ImageLoader::sharedLoader().setImage(view, fileAddress(path), placeholder, options, storeStep);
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
