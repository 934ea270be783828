#pragma once

#include "HomeControl.h"

class QLabel;

// One button of the wallet strip: the wallet's icon over its amount, a whole number.
class CustomWalletButton final : public HomeControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomWalletButton)
public:
    // The second argument is the amount shown at first.
    CustomWalletButton(const QString &imageName, double title, QWidget *parent = nullptr);

    void updateMoney(double money);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theMoneyLabel() const { return m_theMoneyLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_theImageView = nullptr;
    QLabel *m_theMoneyLabel = nullptr;
};
