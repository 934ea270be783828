#pragma once

#include "DisputeFormViewDelegate.h"

#include <QString>

// The appeal form's requests to its screen. Optional; implemented by a QObject, held weakly.
class SubmitAppealViewDelegate : public DisputeFormViewDelegate
{
public:
    virtual void checkOrderDetialInformation() {}
    virtual void submitAppealReason(const QString &reasonText) { Q_UNUSED(reasonText); }
};
