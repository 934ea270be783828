#pragma once

#include "AccountRequestSide.h"
#include "WalletListRecord.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The member's own requests of one side as the account tab lists them: one card per
// request by its state, loaded whole at view load, on a pull-down and when a request was
// paired. After each applied load the side's stored notifications are pruned to the
// requests shown and the badges are recounted.
class AccountRequestListVC : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRequestListVC)
public:
    ~AccountRequestListVC() override;

    void viewDidLoad() override;

    TableView *theTabelView();
    const QList<WalletListRecord> &rows() const { return m_theDatasource; }

    void startRequest();
    void theHeaderBeginToRefresh();
    void synchronousMessageData();

    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // The reuse identifier of a request's card: completed (4), in progress (3), else queued.
    QString identifierForState(int theState) const;

protected:
    explicit AccountRequestListVC(const AccountRequestSide &side, QObject *parent = nullptr);

    virtual void registerCells(TableView *table) = 0;
    virtual QStringList cellIdentifiers() const = 0; // queued, in progress, completed
    virtual QString emptyTitle() const = 0;
    virtual QString pairedNotificationName() const = 0;
    // Sends the side's request with the two blocks.
    virtual void sendRequest(std::function<void(const QJsonObject &)> success,
                             std::function<void(const QString &)> failure) = 0;
    // The requests of a reply, read by ReplyRecords: nothing when its list is malformed.
    virtual std::optional<QList<WalletListRecord>> recordsFromReply(const QJsonObject &reply) const = 0;
    // The detail screen of a request, running the block when left by its back button.
    virtual ViewController *detailScreen(const WalletListRecord &record, std::function<void()> block) const = 0;

    AccountRequestSide side() const { return m_side; }
    // The table fills the view.
    void viewDidLayoutSubviews() override;

private:
    void initializeViews();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void didReceiveLocalNotification();
    void didReceiveLocalPairSuccessNotification();
    void loadSucceeded(quint64 generation, const QJsonObject &reply);
    void loadFailed(quint64 generation, const QString &message);

    AccountRequestSide m_side;
    TableView *m_theTabelView = nullptr;
    QList<WalletListRecord> m_theDatasource;
    quint64 m_lastStarted = 0; // loads are numbered as they start
    quint64 m_lastApplied = 0; // the newest load whose reply was applied
};
