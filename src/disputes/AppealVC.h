#pragma once

#include "DisputeOpener.h"
#include "OrderComplainAddForm.h"
#include "SubmitAppealViewDelegate.h"

#include "network/Marlo.h"
#include "platform/ViewController.h"
#include "ui/BottomPassManager.h"
#include "ui/PyxoImagePickerControllerDelegate.h"

#include <QPointer>
#include <memory>

class RefreshPayHarvestListDelegate;
class SubmitAppealView;

// "申诉": the member answers a report of the other side. The report arrives first and shows
// on a card (a failure closes the screen); then the appeal text and evidence photos,
// confirmed with the safe password. A success pops the screen (while it is on top) and asks
// the opener to reload, also when the member has left it meanwhile.
class AppealVC final : public ViewController, public SubmitAppealViewDelegate, public PyxoImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppealVC)
public:
    explicit AppealVC(QObject *parent = nullptr);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(RefreshPayHarvestListDelegate *delegate) { m_delegate = DisputeOpener(delegate); }
    RefreshPayHarvestListDelegate *delegate() const { return m_delegate.get(); }
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    QString reportType() const { return m_reportType; }
    void setReportType(const QString &reportType) { m_reportType = reportType; }
    // The order as the opener holds it (any order model with tableId and memberId); copied.
    template <class Model>
    void setOrderDetailModel(const Model &model)
    {
        m_orderDetailModel = std::make_shared<Model>(model);
    }
    const Marlo *orderDetailModel() const { return m_orderDetailModel.get(); }

    SubmitAppealView *appealView() const { return m_appealView; }
    BottomPassManager *thePassManager() const { return m_thePassManager; }
    QString reasonText() const { return m_reasonText; }

    void viewDidLoad() override;

    void requestOrderReportDetailInfo();
    void selectPhotoFromPhotoAlbum() override;
    void checkOrderDetialInformation() override;
    void submitAppealReason(const QString &reasonText) override;
    void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages) override;
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) override;

    // Sends the appeal; its outcome reaches the screen only while it exists, and the
    // opener while it exists.
    static void requestOrderComplainAdd(QPointer<AppealVC> screen, OrderComplainAddForm form,
                                        const QString &reportType, const DisputeOpener &opener);

private:
    DisputeOpener m_delegate;
    QString m_orderId;
    QString m_reportType;
    std::shared_ptr<const Marlo> m_orderDetailModel;
    SubmitAppealView *m_appealView = nullptr;
    QPointer<BottomPassManager> m_thePassManager;
    QString m_reasonText;
};
