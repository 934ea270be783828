/*
 * Supplies the payout side of the shared request list: it registers the three payout cell kinds,
 * fetches with WalletPayoutListForMeApi, reads records under "walletPayoutList" and opens a
 * PayDetailListVC for a chosen record.
 */
#include "AccountPayChildVC.h"

#include "AccountPayInQueueCell.h"
#include "AccountPayProcessCell.h"
#include "AccountPayCompleteCell.h"
#include "PayDetailListVC.h"
#include "WalletPayoutListForMeApi.h"

#include "network/ReplyRecords.h"

AccountPayChildVC::AccountPayChildVC(QObject *parent)
    : AccountRequestListVC(AccountRequestSide::payout(), parent)
{
}

void AccountPayChildVC::registerCells(TableView *table)
{
    table->registerClass<AccountPayInQueueCell>(QStringLiteral("AccountPayInQueueCell"));
    table->registerClass<AccountPayProcessCell>(QStringLiteral("AccountPayProcessCell"));
    table->registerClass<AccountPayCompleteCell>(QStringLiteral("AccountPayCompleteCell"));
}

QStringList AccountPayChildVC::cellIdentifiers() const
{
    // These are the same three names registered above, in queued, in-progress and completed order.
    return {QStringLiteral("AccountPayInQueueCell"), QStringLiteral("AccountPayProcessCell"), QStringLiteral("AccountPayCompleteCell")};
}

void AccountPayChildVC::sendRequest(std::function<void(const QJsonObject &)> success,
                        std::function<void(const QString &)> failure)
{
    auto *api = new WalletPayoutListForMeApi;
    // The wrappers drop the request pointer and pass on only the reply or the failure message.
    api->startRequestWithCompletionBlockWithSuccess(
        [success](KXBaseRequest *, const QJsonObject &reply) { success(reply); },
        [failure](KXBaseRequest *, const QString &message) { failure(message); });
}

std::optional<QList<WalletListRecord>> AccountPayChildVC::recordsFromReply(const QJsonObject &reply) const
{
    return ReplyRecords::recordsOfKey<WalletListRecord>(reply, QLatin1StringView("walletPayoutList"));
}

ViewController *AccountPayChildVC::detailScreen(const WalletListRecord &record, std::function<void()> block) const
{
    auto *detail = new PayDetailListVC(std::move(block));
    // The detail screen receives the record converted to a WalletPayoutList.
    detail->setWalletPayoutModel(WalletPayoutList(record));
    return detail;
}
