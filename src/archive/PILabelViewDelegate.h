#pragma once

// What the rows of the personal information page ask of the page.
class PILabelViewDelegate
{
public:
    virtual ~PILabelViewDelegate() = default;
    virtual void checkCreditgradeRule() {}
    virtual void enlargedDisplayQRCodeImage() {}
    virtual void inviteFriend() {}
    virtual void checkMyteam() {}
};
