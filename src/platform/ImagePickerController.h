#pragma once

#include "InterfacePointer.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"

#include <QImage>
#include <QPointer>
#include <QVariantMap>

class ImagePickerController;

// Told of the photo chosen or the cancel. The picker does not dismiss itself.
class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The image is the edited one when editing is on, else the original. The editing
    // information holds "originalImage" (QImage) and, when edited, "cropRect" (QRect).
    virtual void imagePickerController(ImagePickerController *picker, const QImage &image,
                                       const QVariantMap &editingInfo);
    virtual void imagePickerControllerDidCancel(ImagePickerController *picker);
};

// The platform's one-photo picker: an album of the photo library, then a photo; with
// editing on, the picked photo is cropped to its centred square. There is no camera
// here: asked for the camera, the picker is not shown; as the phone does, a short alert
// says the camera is not available, and the picker then reports a cancel and goes.
// Picked photos are read with their longer side at most kMaxPixelSize pixels.
class ImagePickerController : public NavigationController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePickerController)
public:
    static constexpr int kMaxPixelSize = 2048;
    static constexpr const char *kCameraUnavailableTitle = "相机不可用";
    static constexpr const char *kCameraUnavailableMessage = "这台设备没有可用的相机";
    static constexpr const char *kDismissTitle = "好";

    explicit ImagePickerController(QObject *parent = nullptr);
    ~ImagePickerController() override;

    PhotoLibrary::SourceType pickerSourceType() const { return m_sourceType; }
    void setPickerSourceType(PhotoLibrary::SourceType sourceType);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allowsEditing) { m_allowsEditing = allowsEditing; }
    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate = delegate; }
    ImagePickerControllerDelegate *delegate() const { return m_delegate.get(); }

    // The member picked the photo at that path (the photo grid calls this).
    void pickPhoto(const QString &assetPath);
    void cancel();

    void viewDidAppear(bool animated) override;

protected:
    bool shouldBePresented() override;

private:
    void reportSourceUnavailable();

    InterfacePointer<ImagePickerControllerDelegate> m_delegate;
    PhotoLibrary::SourceType m_sourceType = PhotoLibrary::SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    bool m_reported = false;
};
