#pragma once

class HomeHeadView;

// Taps on the home header. Implemented by a QObject (held weakly by the header).
class HomeHeadDelegate
{
public:
    virtual ~HomeHeadDelegate() = default;
    // 0: the member area (head, name, level, signature); 1: the logout button.
    virtual void headerViewDidOnclick(HomeHeadView *headView, int operation) = 0;
    // 0: P wallet, 1: G wallet, 2: M wallet, 3: share tickets.
    virtual void wallectToolDidOnclick(HomeHeadView *headView, int operation) = 0;
};
