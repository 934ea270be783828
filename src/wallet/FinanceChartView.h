#pragma once

#include "BonusDailyEarningList.h"
#include "FinanceChartViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "wallet/chart/QoroChartDataSource.h"

#include <QStringList>
#include <QWidget>

class FinanceMoneyView;
class FinanceShareTicketView;
class QLabel;
class QoroChart;

// The finance header, 255 points high: the share-ticket bar, the caption and the
// seven-day bonus chart (one white line on green), and this month's two totals.
class FinanceChartView final : public QWidget, public QoroChartDataSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceChartView)
public:
    explicit FinanceChartView(QWidget *parent = nullptr);

    FinanceChartViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(FinanceChartViewDelegate *delegate) { m_delegate = delegate; }

    FinanceShareTicketView *theShareTitcketView() const { return m_theShareTitcketView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QoroChart *theChartView() const { return m_theChartView; }
    FinanceMoneyView *theGainFinanceMoneyView() const { return m_theGainFinanceMoneyView; }
    FinanceMoneyView *thePayFinanceMoneyView() const { return m_thePayFinanceMoneyView; }
    float theMaxValue() const { return m_theMaxValue; }
    float theMinValue() const { return m_theMinValue; }
    QStringList theXValueArray() const { return m_theXValueArray; }
    QStringList theYValueArray() const { return m_theYValueArray; }

    // Rebuilds the chart's labels, values and range from the days and redraws it; an
    // empty list changes nothing.
    void updateDailyEarningsWithArray(const QList<BonusDailyEarningList> &array);
    // The ticket count into the bar, then this month's totals from the member record
    // (left as they are while no member is logged in).
    void updateTickets(int tickets);
    // The ticket bar was tapped.
    void theHeaderButtonDidOnclick();

    // QoroChartDataSource
    QStringList chartConfigAxisXLabel(QoroChart *chart) override;
    QList<QStringList> chartConfigAxisYValue(QoroChart *chart) override;
    std::optional<QList<QColor>> chartConfigColors(QoroChart *chart) override;
    std::optional<Range> chartRange(QoroChart *chart) override;
    std::optional<Range> chartHighlightRangeInLine(QoroChart *chart) override;
    std::optional<bool> chartShowHorizonLineAtIndex(QoroChart *chart, int index) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialize();

    InterfacePointer<FinanceChartViewDelegate> m_delegate;
    FinanceShareTicketView *m_theShareTitcketView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
    QoroChart *m_theChartView = nullptr;
    FinanceMoneyView *m_theGainFinanceMoneyView = nullptr;
    FinanceMoneyView *m_thePayFinanceMoneyView = nullptr;
    float m_theMaxValue = 0;
    float m_theMinValue = 0;
    QStringList m_theXValueArray;
    QStringList m_theYValueArray;
};
