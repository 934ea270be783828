#pragma once

class CMDateModel;

// Told of a tap on a calendar day (the check-in calendar takes no taps).
class CMCalendarCollectionCellDelegate
{
public:
    virtual ~CMCalendarCollectionCellDelegate() = default;
    virtual void selectSignInDate(CMDateModel *dateModel) = 0;
};
