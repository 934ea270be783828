#pragma once

// What the rows of the security centre report, and what the centre's view reports to
// its screen. Every method is optional.
class SCLabelViewDelegate
{
public:
    virtual ~SCLabelViewDelegate() = default;
    // A row was tapped; the tag names the row.
    virtual void modifyInformation(int tag) { (void)tag; }
    virtual void modifyBankPhone() {}
    virtual void modifyLoginPassword() {}
    virtual void modifySafePassword() {}
    virtual void modifySecurity() {}
    virtual void logoutCurrrentAccount() {}
};
