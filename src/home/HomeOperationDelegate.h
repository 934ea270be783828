#pragma once

// Taps on the share and harvest buttons. Implemented by a QObject (held weakly).
class HomeOperationDelegate
{
public:
    virtual ~HomeOperationDelegate() = default;
    // 0: share, 1: harvest.
    virtual void homeOperationButtonDidOnclick(int operation) = 0;
};
