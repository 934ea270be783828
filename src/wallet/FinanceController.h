#pragma once

#include "FinanceChartView.h"
#include "FinanceChartViewDelegate.h"
#include "FinanceToolView.h"
#include "FinanceToolViewDelegate.h"

#include "platform/ScrollView.h"
#include "platform/ViewController.h"

#include <QPointer>

class QJsonObject;

// The root screen of the finance tab (tab 2): the finance header (ticket bar, seven-day
// bonus chart, monthly totals) over the record grid, in one scroll view. The bonus list
// is drawn from the member's cache at load and fetched at most once every two hours;
// creating the screen forgets the last fetch, so the first appearance always fetches.
class FinanceController final : public ViewController,
                                public FinanceToolViewDelegate,
                                public FinanceChartViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceController)
public:
    explicit FinanceController(QObject *parent = nullptr);
    ~FinanceController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ScrollView *theContentScrollView() const { return m_theContentScrollView; }
    FinanceChartView *theChartHeaderView() const { return m_theChartHeaderView; }
    FinanceToolView *theToolView() const { return m_theToolView; }

    void startDailyEarninOperation();
    void startDailyEarninRequest();

    // FinanceToolViewDelegate: pushes the screen of a grid tag (0 to 5); others do nothing.
    void theFinanceChartViewDidOnTap(int tag) override;
    // FinanceChartViewDelegate: pushes the share-ticket ledger.
    void theFinanceChartShareTicketsButtonDidOnclick() override;

private:
    void initializeViews();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void start();
    void didReceiveLocalNotification();
    void updateTicketsFromMember();
    void dailyEarningsArrived(const QJsonObject &responseObject);

    QPointer<ScrollView> m_theContentScrollView;
    QPointer<FinanceChartView> m_theChartHeaderView;
    QPointer<FinanceToolView> m_theToolView;
};
