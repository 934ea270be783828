#pragma once

#include "CMCalendarCollectionCellDelegate.h"

#include "platform/CollectionViewCell.h"
#include "platform/InterfacePointer.h"

#include <memory>

class CMCalendarButton;
class CMDateModel;

// One entry of the check-in calendar: a weekday title in orange, or a day as a white box,
// an orange box with a tick once checked in, "今天" for the reference day, and a bare
// grey number for a day of another month. It takes no touches.
class CMCalendarCollectionCell final : public CollectionViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMCalendarCollectionCell)
public:
    explicit CMCalendarCollectionCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~CMCalendarCollectionCell() override;

    void showContentValue(const std::shared_ptr<CMDateModel> &dateModel, bool isTitle);

    CMCalendarButton *calendarButton() const { return m_calendarButton; }
    std::shared_ptr<CMDateModel> dateModel() const { return m_dateModel; }
    CMCalendarCollectionCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CMCalendarCollectionCellDelegate *delegate) { m_delegate = delegate; }

    void signInDateOnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CMCalendarButton *m_calendarButton = nullptr;
    std::shared_ptr<CMDateModel> m_dateModel;
    InterfacePointer<CMCalendarCollectionCellDelegate> m_delegate;
};
