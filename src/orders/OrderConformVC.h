#pragma once

#include "OrderConformViewDelegate.h"

#include "platform/ViewController.h"
#include "ui/PyxoImagePickerControllerDelegate.h"

#include <QPointer>

#include "ui/BottomPassManager.h"
class OrderConformView;
class RefreshPayHarvestListDelegate;

// "确认订单": the payer picks one to five photos of the payment, types the safe password,
// and the photos are uploaded and the order confirmed. A success pops the screen (while it
// is on top) and asks the opener to reload, also when the member has left it meanwhile.
class OrderConformVC final : public ViewController,
                             public OrderConformViewDelegate,
                             public PyxoImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderConformVC)
public:
    explicit OrderConformVC(QObject *parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // Held weakly; the delegate must be a QObject.
    void setDelegate(RefreshPayHarvestListDelegate *delegate);
    RefreshPayHarvestListDelegate *delegate() const;

    OrderConformView *conformView() const { return m_conformView; }
    BottomPassManager *thePassManager() const { return m_thePassManager; }

    void viewDidLoad() override;

    void selectPhotoFromPhotoAlbum() override;
    void saveOrderImage() override;
    void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages) override;
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) override;

    // Sends the confirmation with the photos' addresses and the password's digest. The
    // outcome reaches the screen only while it exists, and the opener while it exists.
    static void requestOrderDivisionConfirm(QPointer<OrderConformVC> screen, const QString &orderId,
                                            QPointer<QObject> openerObject, RefreshPayHarvestListDelegate *opener,
                                            const QString &imagesPath, const QString &passwordDigest);

private:
    QString m_orderId;
    QPointer<QObject> m_delegateObject;
    RefreshPayHarvestListDelegate *m_delegate = nullptr;
    OrderConformView *m_conformView = nullptr;
    QPointer<BottomPassManager> m_thePassManager;
};
