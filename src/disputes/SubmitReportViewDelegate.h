#pragma once

#include "DisputeFormViewDelegate.h"

#include <QString>

// The report form's two requests to its screen. Optional; implemented by a QObject, held weakly.
class SubmitReportViewDelegate : public DisputeFormViewDelegate
{
public:
    virtual void submitReportTag(const QString &reportTag, const QString &reasonText)
    {
        Q_UNUSED(reportTag);
        Q_UNUSED(reasonText);
    }
};
