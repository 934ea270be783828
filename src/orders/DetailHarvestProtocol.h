#pragma once

#include <QtGlobal>

// The harvester's taps on a harvest order card and its action row, each with the row index
// the host gave. Every method is optional: the defaults do nothing. Implemented by a QObject.
class DetailHarvestProtocol
{
public:
    virtual ~DetailHarvestProtocol() = default;
    virtual void payPhoneButtonDidOnclick(qint64 index) { Q_UNUSED(index); }
    virtual void payParentPhoneButtonDidOnclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestTheConversationButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestTheEvaluateButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestTheReportButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestTheAppealButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestTheApprovalButtonDidonclick(qint64 index) { Q_UNUSED(index); }
};
