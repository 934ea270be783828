/*
 * Runs the appeal screen. On load it installs the appeal form view as this screen's form and
 * fetches the report on the order; the reply fills the form's card, and a failure closes the
 * screen. The form view calls back here to pick photos, to open the order's payer detail and to
 * submit the reason. Submission goes through startSubmission, which supplies the uploaded images'
 * path and the password digest before the complaint request is sent.
 */
#include "AppealVC.h"

#include "OrderComplainAddAPI.h"
#include "OrderComplainAddModel.h"
#include "OrderReportDetailAPI.h"
#include "OrderReportDetailModel.h"
#include "SubmitAppealView.h"

#include "orders/OrderPayDetailController.h"
#include "platform/NavigationController.h"
#include "ui/HUD.h"

namespace {
constexpr int kMessageSeconds = 3;
} // namespace

AppealVC::AppealVC(QObject *parent)
    : DisputeFormVC(parent)
{
}

void AppealVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_appealView = new SubmitAppealView;
    m_appealView->setObjectName(QStringLiteral("appealView"));
    m_appealView->setMdelegate(this);
    showForm(m_appealView, QStringLiteral("appealVCView"), QStringLiteral("申诉"));
    requestOrderReportDetailInfo();
}

void AppealVC::requestOrderReportDetailInfo()
{
    HUD::showProgress(this);
    auto *api = new OrderReportDetailAPI(orderId());
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &reply) {
            const OrderReportDetailModel model(reply);
            // A reply without a report still names the order: the card stays empty.
            m_appealView->loadUserInfoWith(m_orderDetailModel.get(),
                                           model.orderReport ? &*model.orderReport : nullptr);
            // The progress HUD is hidden only after the card is filled.
            HUD::hideHud(this);
        },
        [this](KXBaseRequest *, const QString &message) {
            HUD::hideHud(this);
            // The error goes to the key window because the screen is about to be popped.
            HUD::showErrorMessageOnKeyWindow(message, kMessageSeconds);
            DisputeOpener::popIfOnTop(this);
        },
        this);
}

void AppealVC::checkOrderDetialInformation()
{
    // The payer's view of the order, whichever side appeals.
    auto *detail = new OrderPayDetailController;
    detail->setTheOrderId(m_appealView->orderId());
    // Without a navigation stack the detail controller would never be shown, so it is deleted
    // here.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(detail, true);
    else
        delete detail;
}

void AppealVC::submitAppealReason(const QString &reasonText)
{
    OrderComplainAddForm form;
    form.orderId = m_appealView->orderId();
    form.memberId = m_appealView->memberId();
    form.complainExplain = reasonText;
    // The submission callback may run after the screen is gone, so it holds a QPointer and copies
    // of the opener and the report type instead of this.
    QPointer<AppealVC> self(this);
    const DisputeOpener opener = this->opener();
    const QString reportType = this->reportType();
    startSubmission(reasonText, [self, form, reportType, opener](const QString &imagesPath,
                                                                 const QString &passwordDigest) {
        // The form captured when the member tapped is copied, then filled with the images' path
        // and the password digest.
        OrderComplainAddForm filled = form;
        filled.imagesPath = imagesPath;
        filled.safePassword = passwordDigest;
        requestOrderComplainAdd(self, filled, reportType, opener);
    });
}

void AppealVC::requestOrderComplainAdd(QPointer<AppealVC> screen, OrderComplainAddForm form,
                                       const QString &reportType, const DisputeOpener &opener)
{
    // screen.data() is null once the screen is gone, and sendForm receives that null.
    sendForm(new OrderComplainAddAPI(form, reportType), screen.data(), reportType, opener,
             [](const QJsonObject &reply) { return OrderComplainAddModel(reply).info; });
}
