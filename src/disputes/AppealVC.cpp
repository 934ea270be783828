#include "AppealVC.h"

#include "DisputeFormStyle.h"
#include "OrderComplainAddAPI.h"
#include "OrderComplainAddModel.h"
#include "OrderReportDetailAPI.h"
#include "OrderReportDetailModel.h"
#include "SubmitAppealView.h"

#include "extensions/NavigationCategories.h"
#include "orders/EvidenceSubmission.h"
#include "orders/OrderPayDetailController.h"
#include "platform/NavigationController.h"
#include "ui/HUD.h"
#include "ui/PyxoAlbumPickerController.h" // completes the picker header's inline getter
#include "ui/PyxoImagePickerController.h"

#include <QVBoxLayout>

namespace {
constexpr int kMessageSeconds = 3;
} // namespace

AppealVC::AppealVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void AppealVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("appealVCView"));
    DisputeFormStyle::setBackgroundColor(view(), Qt::white);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("申诉"), Qt::black);
    m_appealView = new SubmitAppealView;
    m_appealView->setObjectName(QStringLiteral("appealView"));
    m_appealView->setMdelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_appealView);
    requestOrderReportDetailInfo();
}

void AppealVC::requestOrderReportDetailInfo()
{
    HUD::showProgress(this);
    auto *api = new OrderReportDetailAPI(m_orderId);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &reply) {
            const OrderReportDetailModel model(reply);
            // A reply without a report still names the order: the card stays empty.
            m_appealView->loadUserInfoWith(m_orderDetailModel.get(),
                                           model.orderReport ? &*model.orderReport : nullptr);
            HUD::hideHud(this);
        },
        [this](KXBaseRequest *, const QString &message) {
            HUD::showErrorMessage(this, message, kMessageSeconds);
            DisputeOpener::popIfOnTop(this);
        },
        this);
}

void AppealVC::selectPhotoFromPhotoAlbum()
{
    auto *picker = new PyxoImagePickerController;
    picker->setMaximumImagesCount(SubmitAppealView::kMaxPhotos - m_appealView->photoView()->allImageArray().size());
    picker->setReturnsOriginalImage(true);
    picker->setReturnsImage(true);
    picker->setOnOrder(true);
    picker->setMediaTypes({QStringLiteral("public.image")});
    picker->setImagePickerDelegate(this);
    presentViewController(picker, true);
}

void AppealVC::pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
    m_appealView->addNewImages(selectImages);
}

void AppealVC::pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

void AppealVC::checkOrderDetialInformation()
{
    // The payer's view of the order, whichever side appeals.
    auto *detail = new OrderPayDetailController;
    detail->setTheOrderId(m_appealView->orderId());
    if (NavigationController *stack = navigationController())
        stack->pushViewController(detail, true);
    else
        delete detail;
}

void AppealVC::submitAppealReason(const QString &reasonText)
{
    m_reasonText = reasonText;
    delete m_thePassManager.data();
    OrderComplainAddForm form;
    form.orderId = m_appealView->orderId();
    form.memberId = m_appealView->memberId();
    form.complainExplain = m_reasonText;
    QPointer<AppealVC> self(this);
    const DisputeOpener opener = m_delegate;
    const QString reportType = m_reportType;
    m_thePassManager = EvidenceSubmission::start(
        this, m_appealView->photoView()->allImageArray(),
        [self, form, reportType, opener](const QString &imagesPath, const QString &passwordDigest) {
            OrderComplainAddForm filled = form;
            filled.imagesPath = imagesPath;
            filled.safePassword = passwordDigest;
            requestOrderComplainAdd(self, filled, reportType, opener);
        });
}

void AppealVC::requestOrderComplainAdd(QPointer<AppealVC> screen, OrderComplainAddForm form,
                                       const QString &reportType, const DisputeOpener &opener)
{
    auto *api = new OrderComplainAddAPI(form, reportType);
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, reportType, opener](KXBaseRequest *, const QJsonObject &reply) {
            const OrderComplainAddModel model(reply);
            DisputeOpener::finishSubmission(QPointer<ViewController>(screen.data()), model.info, kMessageSeconds,
                                            reportType, opener);
        },
        [screen](KXBaseRequest *, const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message, kMessageSeconds);
        });
}
