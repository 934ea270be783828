/*
 * Wraps the platform image picker as its own delegate: the constructor sets source, delegate and
 * editing, and on a pick or cancel the picker dismisses itself, shrinks a picked image through
 * scaleSizeWith and ImageCircle::scaleToSize, and passes the result or the cancel to the custom
 * delegate when that object implements CustomImageControllerDelegate.
 */
#include "CustomImageController.h"

#include "extensions/ImageHelpers.h"

#include <cmath>

CustomImageController::CustomImageController(qint64 sourceType, QObject *parent)
    : ImagePickerController(parent), m_sourceType(sourceType)
{
    setObjectName(QStringLiteral("CustomImageController"));
    setPickerSourceType(static_cast<PhotoLibrary::SourceType>(sourceType));
    setDelegate(this);
    setAllowsEditing(true);
}

CustomImageController::~CustomImageController() = default;

// Keeps the aspect ratio: 1000 x 600 with limit 500 gives 500 x 300; 300 x 600 stays unchanged,
// since one side is within the limit.
QSizeF CustomImageController::scaleSizeWith(const QImage &image, double scaleWH)
{
    const QSizeF size = image.deviceIndependentSize();
    const double w = size.width();
    const double h = size.height();
    if (w > scaleWH && h > scaleWH) {
        if (w > h)
            return QSizeF(scaleWH, h * scaleWH / w);
        return QSizeF(w * scaleWH / h, scaleWH);
    }
    return size;
}

void CustomImageController::imagePickerController(ImagePickerController *picker, const QImage &image,
                                                  const QVariantMap &)
{
    QPointer<QObject> delegateObject = m_customDelegate;
    picker->dismissViewControllerAnimated(true);
    auto *d = dynamic_cast<CustomImageControllerDelegate *>(delegateObject.data());
    if (!d)
        return;
    QImage result = image;
    const QSizeF size = image.deviceIndependentSize();
    // E.g. 1200 x 900 becomes 500 x 375, 150 x 3000 stays as picked, and 300 x 250 is redrawn at
    // its own size.
    if (size.width() > 200 && size.height() > 200) {
        const QSizeF target = scaleSizeWith(image, 500);
        // A bitmap has whole pixels: 333.33 becomes 333.
        result = ImageCircle::scaleToSize(image, QSizeF(std::round(target.width()), std::round(target.height())));
    }
    d->customImageControllerDidFinishedPickingImage(result);
}

void CustomImageController::imagePickerControllerDidCancel(ImagePickerController *picker)
{
    QPointer<QObject> delegateObject = m_customDelegate;
    picker->dismissViewControllerAnimated(true);
    if (auto *d = dynamic_cast<CustomImageControllerDelegate *>(delegateObject.data()))
        d->customImageControllerDidCancelPickerImage();
}
