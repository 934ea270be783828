#pragma once

// The banner of a taken-over order was tapped: show the order's detail. Optional: the
// default does nothing. Implemented by a QObject, held weakly by the banner.
class TakeoverDetailHeaderViewDelegate
{
public:
    virtual ~TakeoverDetailHeaderViewDelegate() = default;
    virtual void checkOrderDetail() {}
};
