/*
 * Hosts OrderConformView, fills it with photos from an image picker and, when the view asks to
 * save, runs the evidence submission followed by the confirm request. The view is created in
 * viewDidLoad and reports back through the OrderConformViewDelegate methods, while picker results
 * arrive through the picker delegate methods. The opener is reached through a QPointer on its
 * QObject side. The network completions capture QPointers, so they act only on a screen and an
 * opener that still exist.
 */
#include "OrderConformVC.h"

#include "EvidenceSubmission.h"
#include "OrderConformView.h"
#include "OrderDivisionConfirmAPI.h"
#include "OrderDivisionConfirmModel.h"
#include "RefreshPayHarvestListDelegate.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "ui/BottomPassManager.h"
#include "ui/HUD.h"
#include "ui/PyxoImagePickerController.h"

namespace {
constexpr int kSuccessSeconds = 3;
constexpr int kFailureSeconds = 2;
} // namespace

OrderConformVC::OrderConformVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void OrderConformVC::setDelegate(RefreshPayHarvestListDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast finds the QObject part of the delegate; when there is none, m_delegateObject
    // stays null and delegate() returns null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

RefreshPayHarvestListDelegate *OrderConformVC::delegate() const
{
    // The raw pointer is returned only while its QObject lives; once that object is destroyed the
    // QPointer clears and this gives null.
    return m_delegateObject ? m_delegate : nullptr;
}

void OrderConformVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    QPalette colours = view()->palette();
    colours.setColor(QPalette::Window, Qt::white);
    view()->setPalette(colours);
    view()->setAutoFillBackground(true);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("确认订单"), Qt::black);
    m_conformView = new OrderConformView(view());
    m_conformView->setObjectName(QStringLiteral("conformView"));
    m_conformView->setDelegate(this);
    // The view is sized once to the root view's current rect; nothing in this class resizes it
    // later.
    m_conformView->setGeometry(view()->rect());
    m_conformView->show();
}

void OrderConformVC::selectPhotoFromPhotoAlbum()
{
    auto *picker = new PyxoImagePickerController;
    // Allows only the photos still missing, e.g. 3 more when the view already holds 2 of 5.
    picker->setMaximumImagesCount(OrderConformView::kMaxPhotos - m_conformView->photoView()->allImageArray().size());
    picker->setReturnsOriginalImage(true);
    picker->setReturnsImage(true);
    picker->setOnOrder(true);
    picker->setMediaTypes({QStringLiteral("public.image")});
    picker->setImagePickerDelegate(this);
    presentViewController(picker, true);
}

void OrderConformVC::pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages)
{
    // Asked of the picker: the stand-in hands a dismissal only to the presenting chain.
    if (picker)
        picker->dismissViewControllerAnimated(true);
    // New images are added after the dismissal is requested, and also when the picker pointer is
    // null.
    m_conformView->addNewImages(selectImages);
}

void OrderConformVC::pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

void OrderConformVC::saveOrderImage()
{
    // Deletes any earlier submission before starting a new one; a null QPointer makes this a
    // no-op.
    delete m_thePassManager.data();
    // Copies and weak pointers are captured instead of this, so the callback can run after the
    // screen is gone.
    QPointer<OrderConformVC> self(this);
    const QString orderId = m_orderId;
    QPointer<QObject> openerObject = m_delegateObject;
    RefreshPayHarvestListDelegate *opener = m_delegate;
    m_thePassManager = EvidenceSubmission::start(
        this, m_conformView->photoView()->allImageArray(),
        [self, orderId, openerObject, opener](const QString &imagesPath, const QString &passwordDigest) {
            // Static, so the request itself holds no pointer to the screen beyond the QPointer.
            requestOrderDivisionConfirm(self, orderId, openerObject, opener, imagesPath, passwordDigest);
        });
}

void OrderConformVC::requestOrderDivisionConfirm(QPointer<OrderConformVC> screen, const QString &orderId,
                                                 QPointer<QObject> openerObject,
                                                 RefreshPayHarvestListDelegate *opener, const QString &imagesPath,
                                                 const QString &passwordDigest)
{
    auto *api = new OrderDivisionConfirmAPI(orderId, imagesPath, passwordDigest);
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, openerObject, opener](KXBaseRequest *, const QJsonObject &reply) {
            const OrderDivisionConfirmModel model(reply);
            // Shown on the key window, so the message appears even when the screen no longer
            // exists.
            HUD::showSuccessMessageOnKeyWindow(model.info, kSuccessSeconds);
            if (screen) {
                HUD::hideHud(screen.data());
                NavigationController *stack = screen->navigationController();
                // Pops only while this screen is on top, so a screen pushed over it in the
                // meantime is not popped.
                if (stack && stack->topViewController() == screen.data())
                    stack->popViewControllerAnimated(true);
            }
            // The opener is reloaded whether or not the screen still exists, but only while its
            // QObject is alive.
            if (openerObject && opener)
                opener->RefreshPayDetailList();
        },
        [screen](KXBaseRequest *, const QString &message) {
            // A failure is dropped silently once the screen is gone.
            if (screen)
                HUD::showErrorMessage(screen.data(), message, kFailureSeconds);
        });
}
