#pragma once

#include "orders/WalletPayoutList.h"

#include "platform/ViewController.h"

#include <functional>
#include <optional>

// The paired orders of one payout request. Leaving it by its back button runs the block given at
// creation once (the list that opened it clears the request's badge), then pops.
class PayDetailListVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDetailListVC)
public:
    explicit PayDetailListVC(std::function<void()> block, QObject *parent = nullptr);

    void setWalletPayoutModel(const WalletPayoutList &model) { m_walletPayoutModel = model; }
    const std::optional<WalletPayoutList> &walletPayoutModel() const { return m_walletPayoutModel; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

private:
    std::function<void()> m_block;
    std::optional<WalletPayoutList> m_walletPayoutModel;
};
