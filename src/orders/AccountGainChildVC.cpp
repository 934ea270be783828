/*
 * Supplies the harvest side of the shared request list: it registers the three harvest cell kinds,
 * fetches with WalletHarvestListForMeApi, reads records under "walletHarvestList" and opens a
 * HarvestDetailVC for a chosen record.
 */
#include "AccountGainChildVC.h"

#include "AccountGainInQueueCell.h"
#include "AccountGainProcessCell.h"
#include "AccountGainCompleteCell.h"
#include "HarvestDetailVC.h"
#include "WalletHarvestListForMeApi.h"

#include "network/ReplyRecords.h"

AccountGainChildVC::AccountGainChildVC(QObject *parent)
    : AccountRequestListVC(AccountRequestSide::harvest(), parent)
{
}

void AccountGainChildVC::registerCells(TableView *table)
{
    table->registerClass<AccountGainInQueueCell>(QStringLiteral("AccountGainInQueueCell"));
    table->registerClass<AccountGainProcessCell>(QStringLiteral("AccountGainProcessCell"));
    table->registerClass<AccountGainCompleteCell>(QStringLiteral("AccountGainCompleteCell"));
}

QStringList AccountGainChildVC::cellIdentifiers() const
{
    // These are the same three names registered above, in queued, in-progress and completed order.
    return {QStringLiteral("AccountGainInQueueCell"), QStringLiteral("AccountGainProcessCell"), QStringLiteral("AccountGainCompleteCell")};
}

void AccountGainChildVC::sendRequest(std::function<void(const QJsonObject &)> success,
                        std::function<void(const QString &)> failure)
{
    auto *api = new WalletHarvestListForMeApi;
    // The wrappers drop the request pointer and pass on only the reply or the failure message.
    api->startRequestWithCompletionBlockWithSuccess(
        [success](KXBaseRequest *, const QJsonObject &reply) { success(reply); },
        [failure](KXBaseRequest *, const QString &message) { failure(message); });
}

std::optional<QList<WalletListRecord>> AccountGainChildVC::recordsFromReply(const QJsonObject &reply) const
{
    return ReplyRecords::recordsOfKey<WalletListRecord>(reply, QLatin1StringView("walletHarvestList"));
}

ViewController *AccountGainChildVC::detailScreen(const WalletListRecord &record, std::function<void()> block) const
{
    auto *detail = new HarvestDetailVC(std::move(block));
    // The detail screen receives the record converted to a WalletHarvestList.
    detail->setWalletHarvestModel(WalletHarvestList(record));
    return detail;
}
