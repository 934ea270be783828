#pragma once

#include <QList>
#include <QWidget>

class CustomWalletButton;

// The strip along the bottom of the home header: P, G and M balances and the share
// tickets. It has no delegate: the header is the target of its buttons.
class WalletToolView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletToolView)
public:
    explicit WalletToolView(QWidget *parent = nullptr);

    void updatePWallet(double amount);
    void updateGWallet(double amount);
    void updateMWallet(double amount);
    void updateTickets(int tickets);

    CustomWalletButton *thePWalletButton() const { return m_thePWalletButton; }
    CustomWalletButton *theGWalletButton() const { return m_theGWalletButton; }
    CustomWalletButton *theMWalletButton() const { return m_theMWalletButton; }
    CustomWalletButton *theTicketButton() const { return m_theTicketButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomWalletButton *m_thePWalletButton = nullptr;
    CustomWalletButton *m_theGWalletButton = nullptr;
    CustomWalletButton *m_theMWalletButton = nullptr;
    CustomWalletButton *m_theTicketButton = nullptr;
    QList<QWidget *> m_lines;
};
