/*
 * Exposes each element of the queued card through read-only getters and leaves construction to
 * subclasses, which give the side and the reuse identifier; all pointers are set in the
 * constructor.
 */
#pragma once

#include "AccountRequestCell.h"

// A queued request: number, application date and amount beside a waiting stamp. Takes no
// taps, so its row never opens.
class AccountRequestInQueueCell : public AccountRequestCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRequestInQueueCell)
public:
    QLabel *theNumberTitleLabel() const { return m_theNumberTitleLabel; }
    QLabel *theNumberContentLabel() const { return m_theNumberContentLabel; }
    QLabel *theDateTitleLabel() const { return m_theDateTitleLabel; }
    QLabel *theDateContentLabel() const { return m_theDateContentLabel; }
    QLabel *theMoneyTitleLabel() const { return m_theMoneyTitleLabel; }
    QLabel *theMoneyContentLabel() const { return m_theMoneyContentLabel; }
    QLabel *theTagImageView() const { return m_theTagImageView; }

protected:
    AccountRequestInQueueCell(const AccountRequestSide &side, const QString &reuseIdentifier);

    void fill(const WalletListRecord &record) override;
    void layoutCard() override;
    // The strip is the left element the base class places beside the card.
    QWidget *leftElement() const override { return m_strip; }

private:
    QWidget *m_strip;
    QLabel *m_theNumberTitleLabel;
    QLabel *m_theNumberContentLabel;
    QLabel *m_theDateTitleLabel;
    QLabel *m_theDateContentLabel;
    QLabel *m_theMoneyTitleLabel;
    QLabel *m_theMoneyContentLabel;
    // A QLabel used only to show the scaled waiting pixmap, never text.
    QLabel *m_theTagImageView;
};
