#pragma once

// Taps on the home tool grid. Implemented by a QObject (held weakly).
class HomeToolViewDelegate
{
public:
    virtual ~HomeToolViewDelegate() = default;
    // The tapped button's tag, 0 to 5.
    virtual void theHomeToolViewDidOnclickWithType(int type) = 0;
};
