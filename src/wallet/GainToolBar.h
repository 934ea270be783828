#pragma once

#include "AmountToolBar.h"

class QPushButton;

// The bar of the harvest sheet: the button "收获", and over the keyboard the wallet
// switch "从P钱包中收获，更换 >"; the placeholder and the switch title follow the wallet.
class GainToolBar final : public AmountToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GainToolBar)
public:
    explicit GainToolBar(QWidget *parent = nullptr);
    explicit GainToolBar(const QRect &frame, QWidget *parent = nullptr);
    ~GainToolBar() override;

    // The wallet switch, carried over the keyboard.
    QPushButton *theButton() const { return m_theButton; }

    // Title of the switch and placeholder of the field for a wallet type (0 P, 1 G).
    void updateTheContentValue(uint walletType);

private:
    QPushButton *m_theButton = nullptr;
};
