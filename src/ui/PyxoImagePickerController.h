#pragma once

#include "PyxoAssetSelectionDelegate.h"
#include "platform/NavigationController.h"

#include <QPointer>
#include <QStringList>

class PyxoAlbumPickerController;

// Choosing several photos from the photo library, in the order tapped and up to a
// limit: an album list and the grid of one album. The calling screen presents it and
// dismisses it when it reports images or a cancel.
//
//     auto *picker = new PyxoImagePickerController;
//     picker->setMaximumImagesCount(10 - grid->allImageArray().size());
//     picker->setOnOrder(true);
//     picker->setMediaTypes({QStringLiteral("public.image")});
//     picker->setImagePickerDelegate(this);
//     presentViewController(picker, true);
class PyxoImagePickerController final : public NavigationController, public PyxoAssetSelectionDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PyxoImagePickerController)
public:
    // The picker with its album list.
    explicit PyxoImagePickerController(QObject *parent = nullptr);
    // A picker over another first screen.
    explicit PyxoImagePickerController(ViewController *rootViewController, QObject *parent = nullptr);
    ~PyxoImagePickerController() override;

    PyxoAlbumPickerController *albumPicker() const;

    qint64 maximumImagesCount() const { return m_maximumImagesCount; }
    void setMaximumImagesCount(qint64 count) { m_maximumImagesCount = count; }
    bool returnsImage() const { return m_returnsImage; }
    void setReturnsImage(bool returns) { m_returnsImage = returns; }
    bool returnsOriginalImage() const { return m_returnsOriginalImage; }
    void setReturnsOriginalImage(bool returns) { m_returnsOriginalImage = returns; }
    bool onOrder() const;
    void setOnOrder(bool onOrder);
    QStringList mediaTypes() const;
    void setMediaTypes(const QStringList &mediaTypes);
    QObject *imagePickerDelegate() const { return m_imagePickerDelegate; }
    void setImagePickerDelegate(QObject *delegate) { m_imagePickerDelegate = delegate; }

    void cancelImagePicker();

    void selectedAssets(const QList<QImage> &images) override;
    bool shouldSelectAsset(PyxoAsset *asset, quint64 previousCount) override;
    bool shouldDeselectAsset(PyxoAsset *asset, quint64 previousCount) override;

private:
    QPointer<PyxoAlbumPickerController> m_albumPicker;
    QPointer<QObject> m_imagePickerDelegate;
    qint64 m_maximumImagesCount = 4;
    bool m_returnsImage = true;
    bool m_returnsOriginalImage = true;
};
