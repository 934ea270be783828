#pragma once

// The result card's confirm button. Implemented by a QObject (held weakly).
class LuckyAlertContentViewDelegate
{
public:
    virtual ~LuckyAlertContentViewDelegate() = default;
    virtual void theConfirmButtonOnclick() = 0;
};
