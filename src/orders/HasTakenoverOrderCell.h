#pragma once

#include "HasTakenoverOrderCellDelegate.h"
#include "TakeoverOrderCardCell.h"

#include "platform/InterfacePointer.h"

class BadgeLabel;

// A row of an order the member has taken over: the card with the order's state, its
// unread takeover notifications and an arrow that opens the order's detail.
class HasTakenoverOrderCell final : public TakeoverOrderCardCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HasTakenoverOrderCell)
public:
    explicit HasTakenoverOrderCell(const QString &reuseIdentifier);

    // Held weakly when the delegate is a QObject.
    void setDelegate(HasTakenoverOrderCellDelegate *delegate) { m_delegate = delegate; }
    HasTakenoverOrderCellDelegate *delegate() const { return m_delegate.get(); }

    void dialTelephoneClick() override;
    void checkcheckTakeoverDetailOnClick();

    // The state text of a display state: 4 and values outside 1 to 9 show none.
    static QString stateText(quint64 payState);

    QLabel *stateLabel() const { return _stateLabel; }
    BadgeLabel *theBadgeLabel() const { return _theBadgeLabel; }
    QPushButton *detailButton() const { return m_detailButton; }

protected:
    void showExtraContent(const OrderDivisionList &order) override;
    void layoutRightControls(double separatorBottom) override;
    double rightControlsLeft() const override;

private:
    InterfacePointer<HasTakenoverOrderCellDelegate> m_delegate;
    QLabel *m_arrow = nullptr;
    BadgeLabel *_theBadgeLabel = nullptr;
    QLabel *_stateLabel = nullptr;
    QPushButton *m_detailButton = nullptr;
};
