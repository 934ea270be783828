/*
 * Screen controller for writing an evaluation. viewDidLoad builds an OrderEvaluationAddView from
 * the order model and type, fills the page with it through a margin-free layout, and makes itself
 * the view's delegate. The view calls back sendEvaluationWithContent, which shows progress and
 * starts an OrderEvaluationAddAPI. The reply handlers hold only weak references, so each part acts
 * only if its target still exists. setOrderDetailModel and setOrderType have to come before
 * viewDidLoad, because the view reads both only while it is built.
 */
#include "OrderEvaluationAddVC.h"

#include "DisputesStyle.h"
#include "DisputeOpener.h"
#include "OrderEvaluationAddAPI.h"
#include "OrderEvaluationAddModel.h"
#include "OrderEvaluationAddVCDelegate.h"
#include "OrderEvaluationAddView.h"

#include "extensions/NavigationCategories.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

namespace {
constexpr int kOrderEvaluationAddVCMessageSeconds = 1;
} // namespace

OrderEvaluationAddVC::OrderEvaluationAddVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void OrderEvaluationAddVC::setDelegate(OrderEvaluationAddVCDelegate *delegate)
{
    m_delegate = delegate;
    // Null when the delegate is not a QObject; delegate() then returns null, as it also does once
    // that QObject is destroyed.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

OrderEvaluationAddVCDelegate *OrderEvaluationAddVC::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void OrderEvaluationAddVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("orderEvaluationAddView"));
    DisputesStyle::setBackgroundColor(view(), DisputesStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("发表评价"), Qt::black);
    // The view gets a raw pointer and reads the model only in its constructor; m_orderDetailModel
    // keeps the model alive during that time.
    m_evaluationView = new OrderEvaluationAddView(m_orderDetailModel.get(), m_orderType);
    m_evaluationView->setObjectName(QStringLiteral("evaluationView"));
    m_evaluationView->setMDelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_evaluationView);
}

void OrderEvaluationAddVC::sendEvaluationWithContent(const QString &content, const QString &orderId,
                                                     const QString &memberId)
{
    HUD::showProgress(this);
    // Captured as guarded pointers and a copy, so a late reply does nothing to a screen or list
    // that has already been destroyed.
    QPointer<OrderEvaluationAddVC> self(this);
    QPointer<QObject> listObject = m_delegateObject;
    OrderEvaluationAddVCDelegate *list = m_delegate;
    auto *api = new OrderEvaluationAddAPI(orderId, m_orderType, memberId, content);
    api->startRequestWithCompletionBlockWithSuccess(
        [self, listObject, list](KXBaseRequest *, const QJsonObject &reply) {
            const OrderEvaluationAddModel model(reply);
            // Shown on the key window rather than this screen, so the message appears even if the
            // screen is gone.
            HUD::showSuccessMessageOnKeyWindow(model.info, kOrderEvaluationAddVCMessageSeconds);
            if (self)
                HUD::hideHud(self.data());
            // The list learns of it before this screen goes, and also after the member left it.
            if (listObject && list)
                list->completeEvaluation();
            if (self)
                DisputeOpener::popIfOnTop(self.data());
        },
        [self](KXBaseRequest *, const QString &message) {
            // The error shows only while the screen exists; a reply after it was destroyed is
            // dropped.
            if (self)
                HUD::showErrorMessage(self.data(), message, kOrderEvaluationAddVCMessageSeconds);
        });
}
