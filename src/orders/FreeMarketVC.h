#pragma once

#include "FreeMarketCellDelegate.h"
#include "FreeMarketHeaderViewDelegate.h"
#include "OrderDivisionInFreeMarketListModel.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

#include "ui/BottomPassManager.h"
#include "FreeMarketHeaderView.h"
#include "platform/Timer.h"

// "自由市场": the orders any member may take over, 15 a page, each with a live countdown
// on the one-second tick "FREEMARKET_TIME_CELL" (only while the screen is visible), a call
// button and "接管" with the safe password. The strip above the list opens the rules.
// Page 1 is reloaded on every appearance.
class FreeMarketVC final : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public FreeMarketHeaderViewDelegate,
                           public FreeMarketCellDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeMarketVC)
public:
    using Order = std::shared_ptr<OrderDivisionList>;
    static constexpr qint64 kCountPerPage = 15;

    explicit FreeMarketVC(QObject *parent = nullptr);
    ~FreeMarketVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    TableView *orderListTableView();
    FreeMarketHeaderView *headerView() const { return m_headerView; }
    const QList<Order> &dataSource() const { return _dataSource; }
    const std::optional<OrderDivisionInFreeMarketListModel> &resultModel() const { return _resultModel; }
    Timer *theCuntDownTimer() const { return m_theCuntDownTimer; }
    BottomPassManager *thePassManager() const { return _thePassManager; }

    void requestOrderListWithPageNumber(qint64 pageNumber, qint64 countPerPage);
    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();
    void startCutDown();
    void theCuntDownTimerEvent();
    void requestTakeoverOrderWithSafePassword(const QString &text, const Order &order);

    // FreeMarketCellDelegate
    void takeoverOrderWithOrderModel(const Order &order) override;
    void dialTelephone(const QString &phoneNumber) override;
    // FreeMarketHeaderViewDelegate
    void checkInstructionMannual() override;

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialNavigationItems();
    void initialViews();
    void stopCutDown();
    // A reply of the current load: page 1 or below replaces the rows, a later page appends.
    void showPage(const QJsonObject &reply);

    std::optional<OrderDivisionInFreeMarketListModel> _resultModel;
    QList<Order> _dataSource;
    QPointer<BottomPassManager> _thePassManager;
    QPointer<TableView> m_orderListTableView;
    QPointer<FreeMarketHeaderView> m_headerView;
    QPointer<Timer> m_theCuntDownTimer;
    // A pull-up past the last page hides the footer until a fresh page 1 has more to come.
    PagedListLoads m_pages{[this] { return orderListTableView(); }, PagedListLoads::FooterAtLastPage::Hides};
};
