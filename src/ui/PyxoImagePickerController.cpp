/*
 * Runs a navigation stack whose first screen is an album list, and acts as that list's
 * asset-selection delegate. It caps how many assets can be picked, and hands a finished selection
 * or a cancel to whatever object was set as image picker delegate. The order flag is stored on the
 * main console rather than on the picker, so every picker reads and writes one shared value.
 * Media-type settings reach the album list only when the default constructor built it; the other
 * constructor leaves m_albumPicker null.
 */
#include "PyxoImagePickerController.h"

#include "CustomAlertView.h"
#include "PyxoAlbumPickerController.h"
#include "PyxoConsole.h"
#include "PyxoImagePickerControllerDelegate.h"

PyxoImagePickerController::PyxoImagePickerController(QObject *parent)
    : NavigationController(new PyxoAlbumPickerController, parent)
{
    // The base class received the album list as its root, so it is read back from the stack to
    // keep a typed pointer; qobject_cast yields null if the root is some other type.
    m_albumPicker = qobject_cast<PyxoAlbumPickerController *>(viewControllers().value(0));
    // Parenting it to the picker ties its lifetime to the picker's.
    m_albumPicker->setParent(this);
    m_albumPicker->setMediaTypes({QStringLiteral("public.image"), QStringLiteral("public.movie")});
}

PyxoImagePickerController::PyxoImagePickerController(ViewController *rootViewController, QObject *parent)
    : NavigationController(rootViewController, parent)
{
}

PyxoImagePickerController::~PyxoImagePickerController() = default;

PyxoAlbumPickerController *PyxoImagePickerController::albumPicker() const
{
    return m_albumPicker;
}

bool PyxoImagePickerController::onOrder() const
{
    return PyxoConsole::mainConsole().onOrder();
}

void PyxoImagePickerController::setOnOrder(bool onOrder)
{
    PyxoConsole::mainConsole().setOnOrder(onOrder);
}

QStringList PyxoImagePickerController::mediaTypes() const
{
    // Empty when no album list exists, as after the second constructor or once the list is
    // destroyed.
    return m_albumPicker ? m_albumPicker->mediaTypes() : QStringList();
}

void PyxoImagePickerController::setMediaTypes(const QStringList &mediaTypes)
{
    if (m_albumPicker)
        m_albumPicker->setMediaTypes(mediaTypes);
}

void PyxoImagePickerController::cancelImagePicker()
{
    // The delegate is held as a QObject; it must also implement PyxoImagePickerControllerDelegate,
    // otherwise the cancel is silently dropped and the picker stays up.
    if (auto *d = dynamic_cast<PyxoImagePickerControllerDelegate *>(m_imagePickerDelegate.data()))
        d->pyxoImagePickerControllerDidCancel(this);
}

void PyxoImagePickerController::selectedAssets(const QList<QImage> &images)
{
    if (auto *d = dynamic_cast<PyxoImagePickerControllerDelegate *>(m_imagePickerDelegate.data())) {
        d->pyxoImagePickerController(this, images);
        return;
    }
    // Only when no delegate is set does the picker dismiss itself; a delegate must dismiss it.
    dismissViewControllerAnimated(true);
}

bool PyxoImagePickerController::shouldSelectAsset(PyxoAsset *, quint64 previousCount)
{
    // previousCount is the number already chosen, and a negative maximum counts as 0. With the
    // default maximum of 4, a count of 3 still allows a fourth pick, while a count of 4 shows the
    // alert and refuses.
    if (previousCount < quint64(qMax<qint64>(0, m_maximumImagesCount)))
        return true;
    (new CustomAlertView(QStringLiteral("图片数量超出上限"),
                         QStringLiteral("您只能选择%1张图片").arg(m_maximumImagesCount), nullptr, QString(),
                         {QStringLiteral("我知道了")}))
        ->show();
    return false;
}

bool PyxoImagePickerController::shouldDeselectAsset(PyxoAsset *, quint64)
{
    // Deselecting is always allowed, whatever the count.
    return true;
}
