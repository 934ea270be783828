#pragma once

// Told which button of the finance grid was tapped (its tag, 0 to 5).
class FinanceToolViewDelegate
{
public:
    virtual ~FinanceToolViewDelegate() = default;
    virtual void theFinanceChartViewDidOnTap(int tag) = 0;
};
