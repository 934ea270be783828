#pragma once

#include "platform/ViewController.h"

// The account tab's list of the member's payout requests.
class AccountPayChildVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountPayChildVC)
public:
    explicit AccountPayChildVC(QObject *parent = nullptr);

    void viewDidLoad() override;
};
