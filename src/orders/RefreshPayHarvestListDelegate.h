#pragma once

// Asked by the confirmation, report and appeal screens of the list that opened them, after
// a success: reload. Both methods are optional; the defaults do nothing. Implemented by a
// QObject, held weakly by the sender.
class RefreshPayHarvestListDelegate
{
public:
    virtual ~RefreshPayHarvestListDelegate() = default;
    virtual void RefreshPayDetailList() {}
    virtual void RefreshHarvestDetailList() {}
};
