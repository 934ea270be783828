#pragma once

#include "CanTakeoverOrderCellDelegate.h"
#include "HasTakenoverOrderCellDelegate.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

#include "ui/BottomPassManager.h"

// The account tab's takeover information: the orders the member can take over and those
// already taken over, in one table of at most two sections. An order is taken over with
// the safe password; a taken-over order opens its detail. After each applied load the
// stored takeover notifications are pruned to the taken-over orders and the badges are
// recounted.
class AccountTakeOverChildVC final : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public CanTakeoverOrderCellDelegate,
                                     public HasTakenoverOrderCellDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountTakeOverChildVC)
public:
    using Order = std::shared_ptr<OrderDivisionList>;

    explicit AccountTakeOverChildVC(QObject *parent = nullptr);
    ~AccountTakeOverChildVC() override;

    void viewDidLoad() override;

    TableView *takeoverTableView();
    const QList<Order> &canDataSource() const { return _canDataSource; }
    const QList<Order> &hasDataSoruce() const { return _hasDataSoruce; }
    BottomPassManager *thePassManager() const { return _thePassManager; }

    void start();
    void theHeaderBeginToRefresh();
    void requestTakeoverOrderList();
    // The orders of an applied load, read by ReplyRecords (a malformed list is never applied).
    void handleOrderList(const QList<OrderDivisionList> &orders);
    void synchronousMessageData();
    void requestTakeoverOrderWithSafePassword(const QString &text, const Order &order);

    // Both cells
    void dialTelephone(const QString &phoneNumber) override;
    // CanTakeoverOrderCellDelegate
    void takeoverOrderWithOrderModel(const Order &order) override;
    // HasTakenoverOrderCellDelegate
    void checkTakeoverDetailWithOrderModel(const Order &order) override;

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfSectionsInTableView(TableView *tableView) override;
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *tableView, qint64 section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, qint64 section) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    enum class SectionKind { None, CanTakeOver, HasTakenOver };
    SectionKind kindOfSection(qint64 section) const;
    void initialViews();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void didReceiveLocalNotification();
    // A full reload; a header already refreshing would ignore a begin, so it is sent anyway.
    void reloadFromServer();
    TableViewCell *createCanTakeoverOrderCell(TableView *tableView, const IndexPath &indexPath);
    TableViewCell *createHasTakenoverOrderCell(TableView *tableView, const IndexPath &indexPath);

    QList<Order> _canDataSource;
    QList<Order> _hasDataSoruce;
    QPointer<BottomPassManager> _thePassManager;
    QPointer<TableView> m_takeoverTableView;
    quint64 m_lastStarted = 0; // loads are numbered as they start
    quint64 m_lastApplied = 0; // the newest load whose reply was applied
};
