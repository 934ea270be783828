/*
 * Lists the orders into which one harvest request was split and acts on them for the harvester.
 * The base list drives loading: sendRequest fetches by the request's tableId, and applyReply turns
 * the reply into m_dataSource and the summary header. Each cell gets this screen as its delegate
 * and reports taps by row. Every handler checks hasRow before reading m_dataSource, then dials,
 * pushes a screen or asks for the safe password. An approval goes through the password sheet to
 * startDivisionApproveRequest, whose success loads the list again.
 */
#include "HarvestDetailVC.h"

#include "HarvestDetailCell.h"
#include "OrderDetailStyle.h"
#include "OrderGainDetailController.h"
#include "OrderDivisionApproveApi.h"
#include "OrderDivisionApproveModel.h"
#include "OrderDivisionListForHarvestAPI.h"
#include "OrderDivisionListForHarvestModel.h"

#include "disputes/AppealVC.h"
#include "disputes/ConversationController.h"
#include "disputes/OrderEvaluationListVC.h"
#include "disputes/ReportVC.h"
#include "platform/NavigationController.h"
#include "store/GainOrderMessageManager.h"
#include "ui/BottomPassManager.h"
#include "ui/HUD.h"

namespace {
// How long, in seconds, the approval's success or error message stays up.
constexpr int kApprovalMessageSeconds = 3;
} // namespace

HarvestDetailVC::HarvestDetailVC(std::function<void()> block, QObject *parent)
    : RequestDetailListVC(std::move(block), {QStringLiteral("收获详情"), OrderDetailStyle::kHarvestHeader, 186, 142}, parent)
{
}

OrderRequestMessageManager *HarvestDetailVC::messageManager() const
{
    return GainOrderMessageManager::shareInstance();
}

const WalletListRecord *HarvestDetailVC::requestRecord() const
{
    // Null until setWalletHarvestModel has been called.
    return m_walletHarvestModel ? &*m_walletHarvestModel : nullptr;
}

void HarvestDetailVC::registerCells(TableView *table)
{
    table->setObjectName(QStringLiteral("harvestListTableView"));
    table->registerClass<HarvestDetailCell>(QStringLiteral("cell"));
}

void HarvestDetailVC::sendRequest(std::function<void(const QJsonObject &)> success,
                                  std::function<void(const QString &)> failure)
{
    // Without a request model the list is asked for with an empty id.
    auto *api = new OrderDivisionListForHarvestAPI(m_walletHarvestModel ? m_walletHarvestModel->tableId : QString());
    api->startRequestWithCompletionBlockWithSuccess(
        [success](KXBaseRequest *, const QJsonObject &reply) { success(reply); },
        [failure](KXBaseRequest *, const QString &message) { failure(message); });
}

bool HarvestDetailVC::applyReply(const QJsonObject &reply)
{
    const OrderDivisionListForHarvestModel model(reply);
    // On an invalid reply the rows and header keep their previous content.
    if (!model.isValid())
        return false;
    m_dataSource = model.orderDivisionForHarvestList;
    // The header gets null when the reply carries no request summary.
    updateHeader(model.walletHarvest ? &*model.walletHarvest : nullptr);
    return true;
}

void HarvestDetailVC::RefreshHarvestDetailList()
{
    reloadFromTop();
}

TableViewCell *HarvestDetailVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HarvestDetailCell>(QStringLiteral("cell"), indexPath);
    // A dequeued cell for a row outside m_dataSource is returned without being filled.
    if (cell && hasRow(indexPath.row)) {
        const OrderDivisionForHarvestListModel &order = m_dataSource.at(indexPath.row);
        // The row index given here is the one the cell's taps report back to the handlers below.
        cell->showContentWithOrderDetailModel(order, this, indexPath.row);
        cell->updateConversationBadgeValue(conversationBadgeValue(order.tableId));
    }
    return cell;
}

void HarvestDetailVC::payPhoneButtonDidOnclick(qint64 index)
{
    if (hasRow(index))
        dial(m_dataSource.at(index).phoneNumber);
}

void HarvestDetailVC::payParentPhoneButtonDidOnclick(qint64 index)
{
    // The referrer's number, not the payer's.
    if (hasRow(index))
        dial(m_dataSource.at(index).recommemderPhone);
}

void HarvestDetailVC::harvestTheConversationButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    // A copy, independent of any later change to m_dataSource while the chat is built and pushed.
    const auto order = m_dataSource.at(index);
    // The order's unread chat badge is cleared before the chat opens.
    clearConversationBadge(order.tableId);
    auto *chat = new ConversationController(order.tableId, order.memberId, order.realName, 1);
    // With no navigation stack the chat is deleted rather than left without an owner.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(chat, true);
    else
        delete chat;
}

void HarvestDetailVC::harvestTheApprovalButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    // Only one password sheet exists at a time: an earlier one is deleted first, and deleting a
    // null QPointer does nothing.
    delete m_thePassManager.data();
    m_thePassManager = new BottomPassManager(this);
    // The order tapped, whatever a reload does to the rows while the sheet is open.
    const QString orderId = m_dataSource.at(index).tableId;
    // The sheet's callback checks this guard, so a password typed after the screen is gone sends
    // nothing.
    QPointer<HarvestDetailVC> self(this);
    m_thePassManager->showPassToolView([self, orderId](const QString &text) {
        if (self)
            self->startDivisionApproveRequest(orderId, text);
    });
}

void HarvestDetailVC::startDivisionApproveRequest(const QString &orderId, const QString &password)
{
    HUD::showProgress(this);
    auto *api = new OrderDivisionApproveApi(orderId, password);
    QPointer<HarvestDetailVC> self(this);
    api->startRequestWithCompletionBlockWithSuccess(
        [self](KXBaseRequest *, const QJsonObject &reply) {
            // Replies arriving after the screen is destroyed are dropped.
            if (!self)
                return;
            const OrderDivisionApproveModel model(reply);
            HUD::hideHud(self.data());
            HUD::showSuccessMessageOnKeyWindow(model.info, kApprovalMessageSeconds);
            RefreshHeader *header = self->listTableView()->refreshHeader();
            // When the header is already refreshing, the list is requested directly instead of
            // starting the header again.
            if (header->isRefreshing())
                self->requestOrderDetailList();
            else
                header->beginRefreshing();
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, kApprovalMessageSeconds);
        });
}

// The screen the base list opens for an order id.
ViewController *HarvestDetailVC::orderDetailScreen(const QString &orderId) const
{
    auto *detail = new OrderGainDetailController;
    detail->setTheOrderId(orderId);
    return detail;
}

void HarvestDetailVC::harvestTheEvaluateButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForHarvestListModel &order = m_dataSource.at(index);
    auto *evaluations = new OrderEvaluationListVC;
    evaluations->setMemberId(order.memberId);
    // The model's integer flag becomes a bool: any nonzero value counts as evaluated.
    evaluations->setIsEvaluated(order.isEvaluated != 0);
    evaluations->setOrderDetailModel(order);
    evaluations->setOrderType(QStringLiteral("harvest"));
    if (NavigationController *stack = navigationController())
        stack->pushViewController(evaluations, true);
    else
        delete evaluations;
}

void HarvestDetailVC::harvestTheReportButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForHarvestListModel &order = m_dataSource.at(index);
    auto *report = new ReportVC;
    report->setOrderId(order.tableId);
    report->setMemberId(order.memberId);
    report->setReportType(QStringLiteral("harvestMember"));
    // This screen receives the report screen's callbacks.
    report->setDelegate(this);
    if (NavigationController *stack = navigationController())
        stack->pushViewController(report, true);
    else
        delete report;
}

void HarvestDetailVC::harvestTheAppealButtonDidonclick(qint64 index)
{
    if (!hasRow(index))
        return;
    const OrderDivisionForHarvestListModel &order = m_dataSource.at(index);
    auto *appeal = new AppealVC;
    appeal->setOrderId(order.tableId);
    appeal->setOrderDetailModel(order);
    // Appeals use the same report type as reports on this side.
    appeal->setReportType(QStringLiteral("harvestMember"));
    appeal->setDelegate(this);
    if (NavigationController *stack = navigationController())
        stack->pushViewController(appeal, true);
    else
        delete appeal;
}
