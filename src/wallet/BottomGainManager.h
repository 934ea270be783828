#pragma once

#include "BottomAmountManager.h"
#include "WalletSelectViewDelegate.h"

#include <functional>

class GainToolBar;
class WalletSelectView;

// The harvest sheet: the member types the amount over the keyboard and may switch the
// wallet it is drawn from through the wallet chooser, which takes the bar's place (the
// typed amount is lost; a fresh bar comes back for the chosen wallet). It checks nothing:
// the completion receives the amount as typed and the wallet current in the sheet.
class BottomGainManager final : public BottomAmountManager, public WalletSelectViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomGainManager)
public:
    using GainComplete = std::function<void(int money, uint walletType)>;

    explicit BottomGainManager(QObject *parent = nullptr);
    ~BottomGainManager() override;

    void showGainToolView(uint walletType, GainComplete complete);

    // The bar, made on first use below the bottom edge of the screen.
    GainToolBar *theToolBar();
    // The bar if there is one now (none while the chooser is up).
    GainToolBar *currentGainToolBar() const;
    // The chooser, made on first use below the bottom edge of the screen.
    WalletSelectView *theWalletSelectView();
    // The chooser if it is up, else null.
    WalletSelectView *currentWalletSelectView() const;
    uint theWalletSelectedType() const { return m_theWalletSelectedType; }
    GainComplete theGainComplete() const { return m_theGainComplete; }

    void theToolBarButtonDidOnclickToWalletSelectView();
    void theConfirmButtonDidOnclick();

    // WalletSelectViewDelegate
    void backButtonDidOnclick(WalletSelectView *view, uint selectedType) override;

protected:
    AmountToolBar *currentToolBar() const override;
    QList<QWidget *> otherSheetViews() const override;

private:
    static void drop(QWidget *view);

    QPointer<GainToolBar> m_theToolBar;
    QPointer<WalletSelectView> m_theWalletSelectView;
    uint m_theWalletSelectedType = 0;
    GainComplete m_theGainComplete;
};
