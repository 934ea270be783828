#pragma once

#include "CanTakeoverOrderCellDelegate.h"
#include "TakeoverOrderCardCell.h"

#include "platform/InterfacePointer.h"

// A row of an order the member can take over: the card with the green "接管" button.
class CanTakeoverOrderCell final : public TakeoverOrderCardCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CanTakeoverOrderCell)
public:
    explicit CanTakeoverOrderCell(const QString &reuseIdentifier);

    // Held weakly when the delegate is a QObject.
    void setDelegate(CanTakeoverOrderCellDelegate *delegate) { m_delegate = delegate; }
    CanTakeoverOrderCellDelegate *delegate() const { return m_delegate.get(); }

    // The last row of its list keeps only 0.5 below its card instead of 10.5.
    void changeLastCellHeight(bool last);

    void dialTelephoneClick() override;
    void takeoverDidOnlick();

    QPushButton *takeoverButton() const { return m_takeoverButton; }

protected:
    void layoutRightControls(double separatorBottom) override;
    double rightControlsLeft() const override;

private:
    InterfacePointer<CanTakeoverOrderCellDelegate> m_delegate;
    QPushButton *m_takeoverButton = nullptr;
};
