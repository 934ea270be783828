#pragma once

#include <QImage>
#include <QString>

class QLabel;

// Server images on image views (labels showing a picture), through the shared
// ImageLoader. A null or unusable path (blank, only slashes, or one that resolves to the
// service's root or the files folder itself) loads nothing and leaves the placeholder.
//
// The imageCache family takes a server path (relative paths are resolved against the
// service base address) and keeps every image it shows in the disk cache under the
// address; the placeholder forms also retry addresses that failed before.
// The imageURL family takes a full address as it is and stores nothing more.
namespace ImageViewCache {

void imageCache(QLabel *view, const QString &path);
void imageCache(QLabel *view, const QString &path, const QString &placeholderName);
void imageCache(QLabel *view, const QString &path, const QImage &placeholderImage);

void imageURL(QLabel *view, const QString &url, const QString &placeholderName);
void imageURL(QLabel *view, const QString &url, const QImage &placeholderImage);

// The picture the view shows now (for callers that keep it as the placeholder).
QImage shownImage(const QLabel *view);

} // namespace ImageViewCache
