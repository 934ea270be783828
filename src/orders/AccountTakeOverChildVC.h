#pragma once

#include "platform/ViewController.h"

// The account tab's takeover information: orders to take over and taken over.
class AccountTakeOverChildVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountTakeOverChildVC)
public:
    explicit AccountTakeOverChildVC(QObject *parent = nullptr);

    void viewDidLoad() override;
};
