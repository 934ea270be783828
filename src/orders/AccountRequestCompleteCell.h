#pragma once

#include "AccountRequestCell.h"

class CreditgradeView;

// A completed request: number with the "已完成" tag, dates, the credit stars (payout) or
// the amount (harvest), and the unread badge beside an arrow.
class AccountRequestCompleteCell : public AccountRequestCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRequestCompleteCell)
public:
    QLabel *theNumberTitleLabel() const { return m_theNumberTitleLabel; }
    QLabel *theNumberContentLabel() const { return m_theNumberContentLabel; }
    QLabel *theApplyDateTitleLabel() const { return m_theApplyDateTitleLabel; }
    QLabel *theApplyDateContentLabel() const { return m_theApplyDateContentLabel; }
    QLabel *theCreateDateTitleLabel() const { return m_theCreateDateTitleLabel; }
    QLabel *theCreateDateContentLabel() const { return m_theCreateDateContentLabel; }
    QLabel *theCreditLevelTitleLabel() const { return m_theCreditLevelTitleLabel; }
    // Payout only: the star grade of the request.
    CreditgradeView *theCreditLevelContentView() const { return m_theCreditLevelContentView; }
    // Payout: "分享%.0f" at the right; harvest: the amount on the fourth line.
    QLabel *thePayTotoalMoneyLabel() const { return m_thePayTotoalMoneyLabel; }
    QLabel *theRightArrowImageView() const { return m_theRightArrowImageView; }
    QLabel *theCompleteTagLabel() const { return m_theCompleteTagLabel; }
    BadgeLabel *theBadgeLabel() const { return m_theBadgeLabel; }

protected:
    AccountRequestCompleteCell(const AccountRequestSide &side, const QString &reuseIdentifier);

    void fill(const WalletListRecord &record) override;
    void layoutCard() override;
    QWidget *leftElement() const override { return m_strip; }

private:
    QWidget *m_strip;
    QLabel *m_theNumberTitleLabel;
    QLabel *m_theNumberContentLabel;
    QLabel *m_theApplyDateTitleLabel;
    QLabel *m_theApplyDateContentLabel;
    QLabel *m_theCreateDateTitleLabel;
    QLabel *m_theCreateDateContentLabel;
    QLabel *m_theCreditLevelTitleLabel;
    CreditgradeView *m_theCreditLevelContentView = nullptr;
    QLabel *m_thePayTotoalMoneyLabel;
    QLabel *m_theRightArrowImageView;
    QLabel *m_theCompleteTagLabel;
    BadgeLabel *m_theBadgeLabel;
};
