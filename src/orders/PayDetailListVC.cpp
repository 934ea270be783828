/*
 * Runs the payer's "分享详情" list of the orders in one payout application, on top of
 * RequestDetailListVC. sendRequest asks for the orders of the held application. applyReply keeps
 * the returned orders as the data source and refreshes the header. cellForRowAtIndexPath fills a
 * PayDetailCell for each row, with this controller as its delegate. Cell callbacks arrive as row
 * indexes, and each one checks hasRow before reading m_dataSource, then dials, copies or pushes a
 * follow-up screen.
 */
#include "PayDetailListVC.h"

#include "OrderConformVC.h"
#include "OrderDetailStyle.h"
#include "OrderPayDetailController.h"
#include "OrderDivisionListForPayoutAPI.h"
#include "OrderDivisionListForPayoutModel.h"
#include "PayDetailCell.h"

#include "disputes/AppealVC.h"
#include "disputes/ConversationController.h"
#include "disputes/OrderEvaluationListVC.h"
#include "disputes/ReportVC.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "store/PayOrderMessageManager.h"
#include "ui/HUD.h"

PayDetailListVC::PayDetailListVC(std::function<void()> block, QObject *parent)
    : RequestDetailListVC(std::move(block), {QStringLiteral("分享详情"), OrderDetailStyle::kPayoutHeader, 265, 221}, parent)
{
}

OrderRequestMessageManager *PayDetailListVC::messageManager() const
{
    return PayOrderMessageManager::shareInstance();
}

const WalletListRecord *PayDetailListVC::requestRecord() const
{
    // This is null while no payout application is held.
    return m_walletPayoutModel ? &*m_walletPayoutModel : nullptr;
}

void PayDetailListVC::registerCells(TableView *table)
{
    table->setObjectName(QStringLiteral("payListTableView"));
    table->registerClass<PayDetailCell>(QStringLiteral("cell"));
}

void PayDetailListVC::sendRequest(std::function<void(const QJsonObject &)> success,
                                  std::function<void(const QString &)> failure)
{
    // With no application held, an empty id is still sent; the request is not skipped.
    auto *api = new OrderDivisionListForPayoutAPI(m_walletPayoutModel ? m_walletPayoutModel->tableId : QString());
    // The request callbacks carry the request pointer, but the base's callbacks do not, so these
    // lambdas drop it and pass on only the reply or message.
    api->startRequestWithCompletionBlockWithSuccess(
        [success](KXBaseRequest *, const QJsonObject &reply) { success(reply); },
        [failure](KXBaseRequest *, const QString &message) { failure(message); });
}

bool PayDetailListVC::applyReply(const QJsonObject &reply)
{
    const OrderDivisionListForPayoutModel model(reply);
    // An invalid reply leaves the current rows and header untouched and reports false to the base.
    if (!model.isValid())
        return false;
    m_dataSource = model.orderDivisionForPayoutList;
    // A reply without walletPayout passes nullptr, so the header gets no application record.
    updateHeader(model.walletPayout ? &*model.walletPayout : nullptr);
    return true;
}

void PayDetailListVC::RefreshPayDetailList()
{
    // The reload starts again from the top rather than adding to the current rows.
    reloadFromTop();
}

TableViewCell *PayDetailListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<PayDetailCell>(QStringLiteral("cell"), indexPath);
    // A cell is filled only for a row the data source still has; for any other index it is
    // returned unfilled.
    if (cell && hasRow(indexPath.row)) {
        const OrderDivisionForPayoutListModel &order = m_dataSource.at(indexPath.row);
        // The row index passed here is what the cell hands back in each later callback.
        cell->showContentWithOrderDetailModel(order, this, indexPath.row);
        cell->updateConversationBadgeValue(conversationBadgeValue(order.tableId));
    }
    return cell;
}

void PayDetailListVC::harvestPhoneButtonDidOnclick(qint64 index)
{
    // hasRow rejects an index from a cell whose list has since been replaced by a newer reply.
    if (hasRow(index))
        dial(m_dataSource.at(index).phoneNumber);
}

void PayDetailListVC::harvestParentPhoneButtonDidOnclick(qint64 index)
{
    // This dials the referrer's phone, the one the card shows in its referrer rows.
    if (hasRow(index))
        dial(m_dataSource.at(index).recommemderPhone);
}

void PayDetailListVC::copyToPasteboard(const QString &text)
{
    // Nothing to copy: nothing changes and no success is claimed.
    if (Pasteboard::setString(text))
        HUD::showSuccessMessage(this, QStringLiteral("复制成功"));
}

void PayDetailListVC::payAlipayAccountDidCopyed(qint64 index)
{
    if (hasRow(index))
        copyToPasteboard(m_dataSource.at(index).alipay);
}

void PayDetailListVC::payBankCardNumberDidCopyed(qint64 index)
{
    // The number as received, not in the groups the card shows.
    if (hasRow(index))
        copyToPasteboard(m_dataSource.at(index).cardNumber);
}

void PayDetailListVC::payTheConversationButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    // The order is copied, so its fields stay usable even if m_dataSource changes while the badge
    // is cleared.
    const auto order = m_dataSource.at(index);
    clearConversationBadge(order.tableId);
    auto *chat = new ConversationController(order.tableId, order.memberId, order.realName, 0);
    // Without a navigation stack the new screen has no owner, so it is deleted here. Each push
    // below follows the same rule.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(chat, true);
    else
        delete chat;
}

void PayDetailListVC::payTheConfirmButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    // OrderConformVC reports back to this controller, which is set as its delegate.
    auto *conform = new OrderConformVC;
    conform->setOrderId(m_dataSource.at(index).tableId);
    conform->setDelegate(this);
    if (NavigationController *stack = navigationController())
        stack->pushViewController(conform, true);
    else
        delete conform;
}

ViewController *PayDetailListVC::orderDetailScreen(const QString &orderId) const
{
    // Returns a new payer-side detail screen for the given order; it is not parented here.
    auto *detail = new OrderPayDetailController;
    detail->setTheOrderId(orderId);
    return detail;
}

void PayDetailListVC::payTheEvaluateButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForPayoutListModel &order = m_dataSource.at(index);
    auto *evaluations = new OrderEvaluationListVC;
    evaluations->setMemberId(order.memberId);
    // isEvaluated is a number, and any nonzero value counts as evaluated.
    evaluations->setIsEvaluated(order.isEvaluated != 0);
    evaluations->setOrderDetailModel(order);
    // This "payout" type is the same one OrderPayDetailController passes to its base.
    evaluations->setOrderType(QStringLiteral("payout"));
    if (NavigationController *stack = navigationController())
        stack->pushViewController(evaluations, true);
    else
        delete evaluations;
}

void PayDetailListVC::payTheReportButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForPayoutListModel &order = m_dataSource.at(index);
    auto *report = new ReportVC;
    report->setOrderId(order.tableId);
    report->setMemberId(order.memberId);
    // Reports and appeals here both use the "payoutMember" type, and this controller receives
    // their delegate callbacks.
    report->setReportType(QStringLiteral("payoutMember"));
    report->setDelegate(this);
    if (NavigationController *stack = navigationController())
        stack->pushViewController(report, true);
    else
        delete report;
}

void PayDetailListVC::payTheAppealButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForPayoutListModel &order = m_dataSource.at(index);
    auto *appeal = new AppealVC;
    appeal->setOrderId(order.tableId);
    appeal->setOrderDetailModel(order);
    appeal->setReportType(QStringLiteral("payoutMember"));
    appeal->setDelegate(this);
    if (NavigationController *stack = navigationController())
        stack->pushViewController(appeal, true);
    else
        delete appeal;
}
