/*
 * Declares the payout list as an AccountRequestListVC subclass that fills in the payout specifics:
 * its cell kinds and names, empty-list title, paired-success notification name, list request,
 * reply parsing and detail screen.
 */
#pragma once

#include "AccountRequestListVC.h"

// The account tab's list of the member's payout requests ("我的分享").
class AccountPayChildVC final : public AccountRequestListVC
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountPayChildVC)
public:
    explicit AccountPayChildVC(QObject *parent = nullptr);

protected:
    void registerCells(TableView *table) override;
    QStringList cellIdentifiers() const override;
    QString emptyTitle() const override { return QStringLiteral("您的分享还空着"); }
    QString pairedNotificationName() const override { return QStringLiteral("RemoteNotification_PayPairedSuccess"); }
    void sendRequest(std::function<void(const QJsonObject &)> success,
                     std::function<void(const QString &)> failure) override;
    std::optional<QList<WalletListRecord>> recordsFromReply(const QJsonObject &reply) const override;
    ViewController *detailScreen(const WalletListRecord &record, std::function<void()> block) const override;
};
