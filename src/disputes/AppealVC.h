#pragma once

#include "DisputeFormVC.h"
#include "OrderComplainAddForm.h"
#include "SubmitAppealViewDelegate.h"

#include "network/Marlo.h"

#include <memory>

class SubmitAppealView;

// "申诉": the member answers a report of the other side. The report arrives first and shows
// on a card (a failure closes the screen); then the appeal text and evidence photos,
// confirmed with the safe password.
class AppealVC final : public DisputeFormVC, public SubmitAppealViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppealVC)
public:
    explicit AppealVC(QObject *parent = nullptr);

    // The order as the opener holds it (any order model with tableId and memberId); copied.
    template <class Model>
    void setOrderDetailModel(const Model &model)
    {
        m_orderDetailModel = std::make_shared<Model>(model);
    }
    const Marlo *orderDetailModel() const { return m_orderDetailModel.get(); }

    SubmitAppealView *appealView() const { return m_appealView; }

    void viewDidLoad() override;

    void requestOrderReportDetailInfo();
    void selectPhotoFromPhotoAlbum() override { presentPhotoPicker(); }
    void checkOrderDetialInformation() override;
    void submitAppealReason(const QString &reasonText) override;

    // Sends the appeal; its outcome reaches the screen only while it exists, and the
    // opener while it exists.
    static void requestOrderComplainAdd(QPointer<AppealVC> screen, OrderComplainAddForm form,
                                        const QString &reportType, const DisputeOpener &opener);

private:
    std::shared_ptr<const Marlo> m_orderDetailModel;
    SubmitAppealView *m_appealView = nullptr;
};
