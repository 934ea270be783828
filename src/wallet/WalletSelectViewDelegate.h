#pragma once

#include <QtGlobal>

class WalletSelectView;

// Told which wallet the member chose in the wallet chooser.
class WalletSelectViewDelegate
{
public:
    virtual ~WalletSelectViewDelegate() = default;
    // The back button, or a tap on an enabled row: the wallet type now chosen.
    virtual void backButtonDidOnclick(WalletSelectView *view, uint selectedType) = 0;
};
