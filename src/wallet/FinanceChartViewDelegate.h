#pragma once

// Told that the share-ticket bar of the finance header was tapped.
class FinanceChartViewDelegate
{
public:
    virtual ~FinanceChartViewDelegate() = default;
    virtual void theFinanceChartShareTicketsButtonDidOnclick() = 0;
};
