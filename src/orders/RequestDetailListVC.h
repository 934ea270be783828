#pragma once

#include "RefreshPayHarvestListDelegate.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QSharedPointer>
#include <functional>

class ChildBadgeModel;
class FatherBadgeModel;
class OrderRequestMessageManager;
class PayHarvestHeadView;
#include "platform/Timer.h"
class WalletListRecord;

// What the payout and the harvest request detail lists share: the summary header over one
// card per order, a load on every appearance and on a pull, the one-second tick while
// visible, and the back button that runs the opener's block once.
class RequestDetailListVC : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public RefreshPayHarvestListDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestDetailListVC)
public:
    ~RequestDetailListVC() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    TableView *listTableView();
    PayHarvestHeadView *headView() const { return m_headView; }
    Timer *theCuntDownTimer() const { return m_theCuntDownTimer; }

    void theHeaderBeginToRefresh();
    void requestOrderDetailList();
    void startCutDown();
    void theCuntDownTimerEvent();

    // The request's live badge entry, looked up on each use (the store rebuilds its entries).
    QSharedPointer<FatherBadgeModel> theFatherModel() const;

    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    struct Look
    {
        QString title;
        QColor headerColor;
        double rowHeight = 0;
        double cancelledRowHeight = 0;
    };
    RequestDetailListVC(std::function<void()> block, const Look &look, QObject *parent = nullptr);

    virtual OrderRequestMessageManager *messageManager() const = 0;
    virtual const WalletListRecord *requestRecord() const = 0;
    virtual void registerCells(TableView *table) = 0;
    virtual qint64 rowCount() const = 0;
    virtual int theStateAt(qint64 row) const = 0;
    virtual QString orderIdAt(qint64 row) const = 0;
    // Sends the side's list request with the two blocks.
    virtual void sendRequest(std::function<void(const QJsonObject &)> success,
                             std::function<void(const QString &)> failure) = 0;
    // Takes the rows and the request record of a reply; false (nothing changed) when the
    // reply's list is no list.
    virtual bool applyReply(const QJsonObject &reply) = 0;
    // The order detail screen of the side for an order.
    virtual ViewController *orderDetailScreen(const QString &orderId) const = 0;

    bool hasRow(qint64 row) const { return row >= 0 && row < rowCount(); }
    // The unread chat count of an order, 0 without an entry.
    int conversationBadgeValue(const QString &orderId) const;
    // Zeroes the order's chat count in memory only (the stored rows stay) and redraws the rows.
    void clearConversationBadge(const QString &orderId);
    void dial(const QString &number);
    // Scrolls to the top and loads without the header's animation.
    void reloadFromTop();
    // The header's figures from a record; null changes nothing.
    void updateHeader(const WalletListRecord *record);

private:
    void initialViews();
    void loadSucceeded(quint64 generation, const QJsonObject &reply);
    void loadFailed(quint64 generation, const QString &message);
    void stopCutDown();

    std::function<void()> m_theBackBlock;
    Look m_look;
    TableView *m_listTableView = nullptr;
    PayHarvestHeadView *m_headView = nullptr;
    QPointer<Timer> m_theCuntDownTimer;
    quint64 m_lastStarted = 0;
    quint64 m_lastApplied = 0;
};
