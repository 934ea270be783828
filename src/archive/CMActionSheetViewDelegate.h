#pragma once

#include <QtGlobal>

// Told which button of the photo source sheet was tapped: 0 camera, 1 photo album, 2 cancel.
class CMActionSheetViewDelegate
{
public:
    virtual ~CMActionSheetViewDelegate() = default;
    virtual void clickedButtonAtIndex(qint64 index) { Q_UNUSED(index); }
};
