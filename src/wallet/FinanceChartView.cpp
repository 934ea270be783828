/*
 * Builds the finance header and serves as the data source of its QoroChart. initialize creates the
 * children, resizeEvent stacks them in bands, and paintEvent draws the divider lines.
 * updateDailyEarningsWithArray fills the x labels, the y strings and the range, then calls
 * strokeChart, which reads them back through the chartConfig and chartRange methods. updateTickets
 * fills the ticket bar and this month's two totals.
 */
#include "FinanceChartView.h"

#include "FinanceMoneyView.h"
#include "FinanceShareTicketView.h"
#include "FinanceStyle.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "wallet/chart/QoroChart.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
// A count beyond single precision is held at its limit: a float infinity would blank the chart.
float saturatedFloat(double value)
{
    constexpr double kLimit = std::numeric_limits<float>::max();
    // Example: 1e40 becomes the largest float instead of infinity, and −1e40 becomes its negative.
    return float(std::clamp(value, -kLimit, kLimit));
}
} // namespace

FinanceChartView::FinanceChartView(QWidget *parent)
    : QWidget(parent)
{
    initialize();
}

void FinanceChartView::initialize()
{
    setObjectName(QStringLiteral("theChartHeaderView"));
    FinanceStyle::setBackgroundColor(this, Qt::white);

    m_theShareTitcketView = new FinanceShareTicketView(this);
    connect(m_theShareTitcketView, &QAbstractButton::clicked, this, &FinanceChartView::theHeaderButtonDidOnclick);

    m_theTitleLabel = FinanceStyle::makeLabel(QStringLiteral("theTitleLabel"), this);
    m_theTitleLabel->setText(QStringLiteral("近7天预计奖金收益"));
    m_theTitleLabel->setFont(KXString::systemFontOfSize(10));
    m_theTitleLabel->setAlignment(Qt::AlignCenter);
    FinanceStyle::setTextColor(m_theTitleLabel, Qt::white, FinanceStyle::kChartGreen);

    m_theChartView = new QoroChart(QRect(0, 0, Screen::mainScreen()->width(), FinanceStyle::kChartHeight), this,
                                   QoroChart::LineStyle, this);
    m_theChartView->setObjectName(QStringLiteral("theChartView"));
    m_theChartView->setBackgroundColor(FinanceStyle::kChartGreen);

    m_theGainFinanceMoneyView = new FinanceMoneyView(this);
    m_theGainFinanceMoneyView->setObjectName(QStringLiteral("theGainFinanceMoneyView"));
    FinanceStyle::setTextColor(m_theGainFinanceMoneyView->theTitleLabel(), FinanceStyle::kGainGreen);
    m_theGainFinanceMoneyView->theSubTitleLabel()->setText(QStringLiteral("本月P钱包收获总额"));

    m_thePayFinanceMoneyView = new FinanceMoneyView(this);
    m_thePayFinanceMoneyView->setObjectName(QStringLiteral("thePayFinanceMoneyView"));
    FinanceStyle::setTextColor(m_thePayFinanceMoneyView->theTitleLabel(), FinanceStyle::kPayRed);
    m_thePayFinanceMoneyView->theSubTitleLabel()->setText(QStringLiteral("本月分享总额"));
}

void FinanceChartView::updateDailyEarningsWithArray(const QList<BonusDailyEarningList> &array)
{
    // Returning here keeps the previous chart as it was.
    if (array.isEmpty())
        return;
    m_theXValueArray.clear();
    m_theYValueArray.clear();
    // Both start at 0, so the range always includes zero. For counts 3, 5 and 8 the maximum is 8
    // and the minimum stays 0.
    m_theMaxValue = 0;
    m_theMinValue = 0;
    for (const BonusDailyEarningList &day : array) {
        if (day.theCount > double(m_theMaxValue))
            m_theMaxValue = saturatedFloat(day.theCount);
        if (day.theCount < double(m_theMinValue))
            m_theMinValue = saturatedFloat(day.theCount);
        // A missing month or day leaves its part of the label empty.
        m_theXValueArray.append(KXString::isolated(day.month) + QLatin1Char('.') + KXString::isolated(day.day));
        // The y values are kept as strings with two decimals, in the same order as the labels.
        m_theYValueArray.append(kx_formatFixed(day.theCount, 2));
    }
    // In double, then saturated: the quarter of a span near the float limit would overflow.
    float e = saturatedFloat((double(m_theMaxValue) - double(m_theMinValue)) * 0.25);
    // Zero span: all counts are 0 and the range would collapse, so 10 is used, giving a range from
    // 10 to −10.
    if (e == 0)
        e = 10;
    // A quarter of the span is added on each side. For counts 3, 5 and 8: e = 2, so the range runs
    // from 10 to −2.
    m_theMaxValue = saturatedFloat(double(m_theMaxValue) + double(e));
    m_theMinValue = saturatedFloat(double(m_theMinValue) - double(e));
    m_theChartView->strokeChart();
}

void FinanceChartView::updateTickets(int tickets)
{
    m_theShareTitcketView->updateTickets(tickets);
    // The ticket count is set even without a member; only the totals need the member record.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    if (!member)
        return;
    m_thePayFinanceMoneyView->updateMoney(member->monthTotalPayout);
    m_theGainFinanceMoneyView->updateMoney(member->monthTotalHarvest);
}

void FinanceChartView::theHeaderButtonDidOnclick()
{
    // Does nothing while no delegate is set.
    if (FinanceChartViewDelegate *target = m_delegate.get())
        target->theFinanceChartShareTicketsButtonDidOnclick();
}

QStringList FinanceChartView::chartConfigAxisXLabel(QoroChart *)
{
    return m_theXValueArray;
}

QList<QStringList> FinanceChartView::chartConfigAxisYValue(QoroChart *)
{
    // A single series: the one white line.
    return {m_theYValueArray};
}

std::optional<QList<QColor>> FinanceChartView::chartConfigColors(QoroChart *)
{
    return QList<QColor>{Qt::white};
}

std::optional<Range> FinanceChartView::chartRange(QoroChart *)
{
    // The maximum comes first, then the minimum.
    return Range{double(m_theMaxValue), double(m_theMinValue)};
}

std::optional<Range> FinanceChartView::chartHighlightRangeInLine(QoroChart *)
{
    // An empty highlight range, at 0 to 0.
    return Range{0, 0};
}

std::optional<bool> FinanceChartView::chartShowHorizonLineAtIndex(QoroChart *, int)
{
    // No horizontal guide lines at any index.
    return false;
}

void FinanceChartView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A vertical divider at the right edge of the gain box, running from 15 below the chart to 15
    // above the bottom. Below it, a hairline spans the full width at the bottom.
    const double chartBottom = m_theChartView->geometry().bottom() + 1;
    const double divider = m_theGainFinanceMoneyView->geometry().right() + 1;
    painter.fillRect(QRectF(divider, chartBottom + 15, FinanceStyle::kHairlineWidth, height() - 15 - chartBottom - 15),
                     FinanceStyle::kBoxDivider);
    painter.fillRect(QRectF(0, height() - FinanceStyle::kHairlineWidth, width(), FinanceStyle::kHairlineWidth),
                     FinanceStyle::kHairline);
}

void FinanceChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_theShareTitcketView->setGeometry(0, 0, w, FinanceStyle::kTicketBarHeight);
    m_theTitleLabel->setGeometry(0, FinanceStyle::kTicketBarHeight, w, FinanceStyle::kCaptionHeight);
    const int chartTop = FinanceStyle::kTicketBarHeight + FinanceStyle::kCaptionHeight;
    m_theChartView->setGeometry(0, chartTop, w, FinanceStyle::kChartHeight);
    const int boxTop = chartTop + FinanceStyle::kChartHeight;
    // Ticket bar, caption and chart are stacked from the top. The two boxes share the rest, and an
    // odd width gives the extra pixel to the pay box: 375 splits into 187 and 188.
    const int half = w / 2;
    m_theGainFinanceMoneyView->setGeometry(0, boxTop, half, height() - boxTop);
    m_thePayFinanceMoneyView->setGeometry(half, boxTop, w - half, height() - boxTop);
}
