#pragma once

#include "AccountRequestCell.h"

class ProcessLeftView;

// A request in progress: the countdown block, number, dates and state, and the unread
// badge beside an arrow. Its countdown follows "NOTIFICATION_TIME_CELL" from creation to
// destruction, also while it waits for reuse.
class AccountRequestProcessCell : public AccountRequestCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRequestProcessCell)
public:
    ~AccountRequestProcessCell() override;

    ProcessLeftView *theLeftTipView() const { return m_theLeftTipView; }
    QLabel *theNumberTitleLabel() const { return m_theNumberTitleLabel; }
    QLabel *theNumberContentLabel() const { return m_theNumberContentLabel; }
    QLabel *theApplyDateTitleLabel() const { return m_theApplyDateTitleLabel; }
    QLabel *theApplyDateContentLabel() const { return m_theApplyDateContentLabel; }
    QLabel *theCreateDateTitleLabel() const { return m_theCreateDateTitleLabel; }
    QLabel *theCreateDateContentLabel() const { return m_theCreateDateContentLabel; }
    QLabel *theSateLabel() const { return m_theSateLabel; }
    QLabel *theRightArrowImageView() const { return m_theRightArrowImageView; }
    BadgeLabel *theBadgeLabel() const { return m_theBadgeLabel; }
    double theEndTimeInterval() const { return m_theEndTimeInterval; }

    // Shows the time left until the deadline (seconds since 1970) in the countdown block.
    void updateCountdownValue(double endTimeInterval);

protected:
    AccountRequestProcessCell(const AccountRequestSide &side, const QString &reuseIdentifier);

    void fill(const WalletListRecord &record) override;
    void layoutCard() override;
    QWidget *leftElement() const override;

private:
    void registerNotificationCenter();
    void removeNotificationCenter();
    void notificationCutDwonEvent();

    ProcessLeftView *m_theLeftTipView;
    QLabel *m_theNumberTitleLabel;
    QLabel *m_theNumberContentLabel;
    QLabel *m_theApplyDateTitleLabel;
    QLabel *m_theApplyDateContentLabel;
    QLabel *m_theCreateDateTitleLabel;
    QLabel *m_theCreateDateContentLabel;
    QLabel *m_theSateLabel;
    QLabel *m_theRightArrowImageView;
    BadgeLabel *m_theBadgeLabel;
    double m_theEndTimeInterval = 0;
};
