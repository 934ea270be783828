#pragma once

#include "BottomAmountManager.h"

#include <functional>

class PayToolBar;

// The share sheet: the member types the amount to share over the keyboard, with the hint
// that every 1000 needs one share ticket. It checks nothing: the completion receives the
// amount as typed (read as a whole number) and the caller closes the sheet.
//
//     m_payManager = new BottomPayManager(this);
//     m_payManager->showPayToolView([this](int money) { m_payManager->hideContentViewAnnimated(false); ... });
class BottomPayManager final : public BottomAmountManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomPayManager)
public:
    using PayComplete = std::function<void(int money)>;

    explicit BottomPayManager(QObject *parent = nullptr);
    ~BottomPayManager() override;

    void showPayToolView(PayComplete complete);

    // The bar, made on first use below the bottom edge of the screen.
    PayToolBar *theToolBar();
    PayComplete thePayManagerPayComplete() const { return m_thePayManagerPayComplete; }

    void theConfirmButtonDidonclick();

protected:
    AmountToolBar *currentToolBar() const override;

private:
    QPointer<PayToolBar> m_theToolBar;
    PayComplete m_thePayManagerPayComplete;
};
