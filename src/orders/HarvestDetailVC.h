#pragma once

#include "orders/WalletHarvestList.h"

#include "platform/ViewController.h"

#include <functional>
#include <optional>

// The paired orders of one harvest request. Leaving it by its back button runs the block given at
// creation once (the list that opened it clears the request's badge), then pops.
class HarvestDetailVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HarvestDetailVC)
public:
    explicit HarvestDetailVC(std::function<void()> block, QObject *parent = nullptr);

    void setWalletHarvestModel(const WalletHarvestList &model) { m_walletHarvestModel = model; }
    const std::optional<WalletHarvestList> &walletHarvestModel() const { return m_walletHarvestModel; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

private:
    std::function<void()> m_block;
    std::optional<WalletHarvestList> m_walletHarvestModel;
};
