#pragma once

#include "platform/ViewController.h"

// The account tab's list of the member's harvest requests.
class AccountGainChildVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountGainChildVC)
public:
    explicit AccountGainChildVC(QObject *parent = nullptr);

    void viewDidLoad() override;
};
