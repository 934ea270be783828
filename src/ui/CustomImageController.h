#pragma once

#include "platform/ImagePickerController.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>

// Told of the photo (reduced to a modest size) or of the cancel, after the picker has
// begun to dismiss itself.
class CustomImageControllerDelegate
{
public:
    virtual ~CustomImageControllerDelegate() = default;
    virtual void customImageControllerDidFinishedPickingImage(const QImage &image) { (void)image; }
    virtual void customImageControllerDidCancelPickerImage() {}
};

// One photo from the camera or the photo library, cropped when editing is on (the
// default), handed back with its longer side at most 500 when both sides exceed 200.
// The calling screen presents it and does not dismiss it.
//
//     auto *picker = new CustomImageController(0); // 0 library, 1 camera
//     picker->setCustomDelegate(this);
//     presentViewController(picker, true);
class CustomImageController final : public ImagePickerController, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomImageController)
public:
    explicit CustomImageController(qint64 sourceType, QObject *parent = nullptr);
    ~CustomImageController() override;

    qint64 sourceType() const { return m_sourceType; }
    QObject *customDelegate() const { return m_customDelegate; }
    void setCustomDelegate(QObject *delegate) { m_customDelegate = delegate; }

    // Above the limit on both sides: the longer side becomes the limit; else unchanged.
    static QSizeF scaleSizeWith(const QImage &image, double scaleWH);

    void imagePickerController(ImagePickerController *picker, const QImage &image,
                               const QVariantMap &editingInfo) override;
    void imagePickerControllerDidCancel(ImagePickerController *picker) override;

private:
    qint64 m_sourceType;
    QPointer<QObject> m_customDelegate;
};
